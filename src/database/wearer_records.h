#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "database/database.h"

// What this workstation alone knows of a wearer: the lenses worn now, and the wearer's card.
namespace veltra::database {

struct CurrentLensRow {
  std::string wearer_id;
  std::string side;
  std::optional<std::string> file_id;
  std::optional<std::string> model;
  std::optional<std::string> type;
  std::optional<std::string> material;
  std::optional<std::string> color;
  std::optional<std::string> params;  // JSON text.
};

// {wearerId, side, model, type, material, color, params, fileId}
using CurrentLensRecord = Json;

// Replaces the whole mark of that wearer and side.
bool set_current_lens(Database& db, const CurrentLensRow& lens);

// True also when there was no mark.
bool clear_current_lens(Database& db, std::string_view wearer_id, std::string_view side);

// The marks of every wearer but those listed for another account than `account_key`: a wearer not yet
// listed here, just created, keeps theirs.
std::vector<CurrentLensRecord> get_all_current_lenses(Database& db, std::string_view account_key);

// `data` is JSON text.
bool set_wearer_info(Database& db, std::string_view wearer_id, std::string_view data);

// Null when there is no card, or a damaged one. A failed read is a failure, so that nobody takes it
// for an empty card and saves over the real one.
Result<Json> get_wearer_info(Database& db, std::string_view wearer_id);

}  // namespace veltra::database
