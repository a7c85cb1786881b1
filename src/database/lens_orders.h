#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "database/database.h"

namespace veltra::database {

struct LensOrderRow {
  std::string id;
  std::string account_id;
  std::string wearer_id;
  std::string wearer_name;
  std::optional<std::string> file_id;
  std::string created_at;
  std::string data;  // JSON text.
};

// {id, wearerId, wearerName, fileId, status, createdAt, updatedAt, data}
using LensOrderRecord = Json;

// With the status "prepared". False for an id that is taken.
bool add_lens_order(Database& db, const LensOrderRow& order);

// The account's orders, or those of one of its wearers, newest first.
std::vector<LensOrderRecord> get_lens_orders(Database& db, std::string_view account_id,
                                             const std::optional<std::string>& wearer_id, std::int64_t limit);

// False also when the cache cannot be read.
bool has_lens_order(Database& db, std::string_view id);

bool set_lens_order_status(Database& db, std::string_view id, std::string_view status);
bool delete_lens_order(Database& db, std::string_view id);

}  // namespace veltra::database
