#pragma once

#include <string_view>

#include "database/sql/connection.h"

// What the cache is made of. Names that go into SQL come from this program alone.
namespace veltra::database {

// The tables of version 1.
Result<> create_initial_tables(Connection& connection);

// Creates every later table, column and index that is missing. A failure is logged and passed over.
void ensure_schema(Connection& connection);

// Whether the column exists afterwards.
bool add_column_if_missing(Connection& connection, std::string_view table, std::string_view column,
                           std::string_view declaration);

// Gives a table its current definition, which SQLite can only do by copying it. Every column that
// the table already has keeps its values. To be called inside a transaction.
Result<> rebuild_topographies(Connection& connection);
Result<> rebuild_notes(Connection& connection);
Result<> rebuild_attachments(Connection& connection);

}  // namespace veltra::database
