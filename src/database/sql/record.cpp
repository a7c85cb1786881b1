/*
 * Builds a SELECT from a list of Fields and turns each row into a JSON object by the same list.
 * Columns are matched by position, not by name, so both halves must be given the same Fields in
 * the same order.
 */
#include "database/sql/record.h"

#include "base/text.h"

namespace veltra::database {

std::string select_fields(Fields fields, std::string_view rest) {
  std::vector<std::string> columns;
  for (const Field& field : fields) columns.emplace_back(field.column);
  return fmt::format("SELECT {} {}", join(columns, ", "), rest);
}

Json read_value(const Row& row, int column, As type) {
  // NULL is parsed as empty text, which is no JSON, and so takes the same fallback as damaged
  // text. Text that parses is kept whatever its kind: JsonOrList returns a stored {} as an object.
  const auto document = [&] { return parse_json(row.text(column).value_or("")); };
  switch (type) {
    case As::Text:
      return row.text(column).value_or("");
    case As::TextOrNull:
      return or_null(row.text(column));
    case As::Integer:
      return row.integer(column).value_or(0);
    case As::IntegerOrNull:
      return or_null(row.integer(column));
    case As::NumberOrNull:
      return or_null(row.number(column));
    case As::Flag:
      return row.integer(column) == 1;
    case As::FlagOrTrue:
      // Only a missing value counts as 1 here: a stored 0 or 2 gives false.
      return row.integer(column).value_or(1) == 1;
    case As::JsonOrNull:
      return document().value_or(Json());
    case As::JsonOrList:
      return document().value_or(Json::array());
  }
  std::unreachable();
}

Json read_record(const Row& row, Fields fields) {
  Json record = Json::object();
  int column = 0;
  for (const Field& field : fields) record[field.key] = read_value(row, column++, field.type);
  return record;
}

std::vector<Json> query_records(Database& db, std::string_view ctx, Fields fields, std::string_view rest,
                                Parameters parameters) {
  return query_rows(db, ctx, select_fields(fields, rest), parameters,
                    [&](const Row& row) { return read_record(row, fields); });
}

}  // namespace veltra::database
