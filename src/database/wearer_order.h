#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/sql/connection.h"
#include "database/wearers.h"

// The wearer search reads the wearers in the order asked for and stops at its limit, instead of working out
// and sorting the keys of every wearer that matches: a letter matches thousands of them.
//
// So the connection keeps each wearer's keys in memory: its account, search key, name key, birth date and
// activity, the latest date of the wearer, of its files and of its local files. A change to any of these
// marks the wearer, and the next search works its keys out again: triggers mark it for a change to a file,
// and whatever writes a wearer marks it too, since a trigger on each row of a whole list of wearers would
// double the time of its writing. An account's wearers are all read at its first search. An order's index is
// built at its first use. The memory changes no result. For this module only.
namespace veltra::database {

// Once, on a cache whose schema is up to date. Writes nothing to its file.
Result<> start_ordering_wearers(Connection& connection);

// Marks a wearer just written, whose id it takes as ?1. To be run in the transaction of the writing. None
// while the connection keeps no wearer's keys: there is nothing to mark.
Result<std::optional<Statement>> prepare_wearer_mark(Connection& connection);

// Brings the account's keys up to date, and gives the text that follows the selected columns: "FROM" the
// keys as `o` and the wearers as `w`, of the account ?1 whose search key matches the GLOB ?2 (all for "**"),
// in the order asked for, ties in the order the cache received them, at most ?3. The activity is
// `o.activity`, NULL without any date.
Result<std::string> ordered_wearers(Connection& connection, std::string_view account_key, WearerSort sort,
                                    bool reversed);

}  // namespace veltra::database
