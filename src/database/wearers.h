#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "database/database.h"

namespace veltra::database {

struct PlatformWearerRow {
  std::string id;
  std::string first_name;
  std::string last_name;
  std::optional<std::string> birth_date;
  std::optional<std::string> last_update;
  std::optional<std::string> owner_name;  // For the maker's staff only.
};

// Unless reversed: by last name, latest activity first, youngest first.
enum class WearerSort { Name, Activity, BirthDate };

// {id, firstName, lastName, birthDate, lastUpdate, ownerName, lastActivity}
using WearerSearchRow = Json;

// Gives the number of wearers that were new or had changed. The others only have their account and
// owner refreshed. An empty account key leaves a known wearer in its account. Nothing when the cache
// took none of them.
std::optional<std::size_t> upsert_wearers(Database& db, std::span<const PlatformWearerRow> wearers,
                                          std::string_view account_key);

// The account's wearers whose name holds the typed text, whatever its case, accents and name order.
// Those without the sorted value come last in both directions. An empty key finds nobody.
std::vector<WearerSearchRow> search_wearers(Database& db, std::string_view typed, std::int64_t limit,
                                            std::string_view account_key, bool reversed, WearerSort sort);

// The birth date that the platform last gave the wearer, as it gave it. Nothing when it gave none, when
// the wearer is not in the cache, or when the cache cannot be read.
std::optional<std::string> wearer_birth_date(Database& db, std::string_view wearer_id);

std::int64_t count_wearers(Database& db);

// 0 for an empty key.
std::int64_t count_wearers_for_account(Database& db, std::string_view account_key);

}  // namespace veltra::database
