#pragma once

#include <span>

#include "base/json.h"
#include "database/sql/operation.h"

// Rows as the JSON objects that the pages receive.
namespace veltra::database {

// How a column is read, and what stands for it when it is NULL, of another type or damaged.
enum class As {
  Text,           // ""
  TextOrNull,     // null
  Integer,        // 0
  IntegerOrNull,  // null
  NumberOrNull,   // null
  Flag,           // false; true only for 1
  FlagOrTrue,     // true
  JsonOrNull,     // null
  JsonOrList,     // []
};

struct Field {
  std::string_view key;
  std::string_view column;  // Any SQL expression.
  As type;
};

using Fields = std::span<const Field>;

// "SELECT" the fields' columns, then `rest`.
std::string select_fields(Fields fields, std::string_view rest);

Json read_value(const Row& row, int column, As type);

// Of a row that `select_fields` asked for.
Json read_record(const Row& row, Fields fields);

// `rest` begins with "FROM".
std::vector<Json> query_records(Database& db, std::string_view ctx, Fields fields, std::string_view rest,
                                Parameters parameters = {});

}  // namespace veltra::database
