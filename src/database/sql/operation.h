#pragma once

#include "base/log.h"
#include "database/sql/connection.h"

// The shapes that most cache operations have: one statement under the lock, its failure logged.
namespace veltra::database {

inline constexpr Logger kLog{"orvane_veltra_lib::database"};

// What the journal says of a failure, beside the database's own text.
struct Complaint {
  std::string_view message;
  std::optional<LogField> subject;

  void log(std::string_view error) const;
};

// Whether `result` holds a value. Logs its error otherwise.
template <class T>
bool succeeded(const Result<T>& result, const Complaint& complaint) {
  if (!result) complaint.log(result.error());
  return result.has_value();
}

// Whether the statement ran.
bool write(Database& db, const Complaint& complaint, const std::string& sql, Parameters parameters);

// Whether the statement ran and found a row to change.
bool change_row(Database& db, const Complaint& complaint, const std::string& sql, Parameters parameters);

// Visits the rows until their end or a failure, which is logged as `operation`'s.
bool visit_rows(Database& db, std::string_view operation, const std::optional<LogField>& subject,
                const std::string& sql, Parameters parameters, const RowVisitor& visit);

// What `map` makes of each row. After a failure, of those read so far.
template <class Map, class T = std::invoke_result_t<Map, const Row&>>
std::vector<T> query_rows(Database& db, std::string_view ctx, const std::string& sql, Parameters parameters,
                          Map map) {
  std::vector<T> rows;
  visit_rows(db, "query_rows", LogField("ctx", ctx), sql, parameters,
             [&](const Row& row) { rows.push_back(map(row)); });
  return rows;
}

// What `map` makes of the first row. Absent without one, and after a failure, which is not logged.
template <class Map, class T = std::invoke_result_t<Map, const Row&>>
std::optional<T> query_row(Database& db, const std::string& sql, Parameters parameters, Map map) {
  auto rows = Connection(db).select(sql, parameters, map);
  if (!rows || rows->empty()) return std::nullopt;
  return std::optional<T>(std::in_place, std::move(rows->front()));
}

}  // namespace veltra::database
