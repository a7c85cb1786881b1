/*
 * Runs one statement per call on a Connection opened for that call and reduces its Result to a
 * bool, after logging any error through Complaint.
 */
#include "database/sql/operation.h"

namespace veltra::database {

void Complaint::log(std::string_view error) const {
  if (subject) {
    kLog.error(message, {{"error", error}, *subject});
  } else {
    kLog.error(message, {{"error", error}});
  }
}

bool write(Database& db, const Complaint& complaint, const std::string& sql, Parameters parameters) {
  const Result<int> changed = Connection(db).execute(sql, parameters);
  return succeeded(changed, complaint);
}

bool change_row(Database& db, const Complaint& complaint, const std::string& sql, Parameters parameters) {
  const Result<int> changed = Connection(db).execute(sql, parameters);
  // A count of 0 gives false without a log line, since nothing failed. The && also keeps *changed
  // from being read on an error.
  return succeeded(changed, complaint) && *changed > 0;
}

bool visit_rows(Database& db, std::string_view operation, const std::optional<LogField>& subject,
                const std::string& sql, Parameters parameters, const RowVisitor& visit) {
  Connection connection(db);
  Result<Statement> statement = connection.prepare(sql);
  // A failed prepare ends here, before `statement` is dereferenced. The suffix tells the two
  // failures apart: "query_rows: prepare" or "query_rows: query".
  return succeeded(statement, {fmt::format("{}: prepare", operation), subject}) &&
         succeeded(statement->for_each_row(parameters, visit),
                   {fmt::format("{}: query", operation), subject});
}

}  // namespace veltra::database
