#pragma once

#include <string_view>

#include "database/sql/connection.h"

// A wearer's activity is the latest date of the wearer, of its files and of its local files.
//
// Working out the files' share for thousands of wearers takes too long for a keystroke, so the connection
// keeps it in memory, and a change to a file makes it forget that wearer's. What it does not have at
// hand is worked out on the spot: the memory changes no result. For this module only.
namespace veltra::database {

// To be read from kWearersWithActivity. NULL without any date.
inline constexpr std::string_view kActivity = R"(
    NULLIF(MAX(COALESCE(w.last_update, ''),
               COALESCE(remembered.at, (SELECT at FROM files_activity WHERE wearer = w.rowid))), '') AS activity)";
inline constexpr std::string_view kWearersWithActivity =
    "wearers w LEFT JOIN remembered_activity remembered ON remembered.wearer = w.rowid";

// Once, on a cache whose schema is up to date. Writes nothing to its file.
Result<> start_remembering_activity(Connection& connection);

// Works out what is missing for the account's wearers.
void remember_activity(Database& db, std::string_view account_key);

}  // namespace veltra::database
