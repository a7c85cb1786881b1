/*
 * Runs SQL through SQLiteCpp and turns its exceptions into failed Results. Connection prepares
 * statements and runs scripts, Statement binds parameters and steps through rows, and Row reads
 * columns with a check of their stored type. A Transaction rolls back when it is destroyed
 * uncommitted, so a caller can return early on an error.
 */
#include "database/sql/connection.h"

#include <SQLiteCpp/Database.h>

#include <cmath>

#include "base/text.h"

namespace veltra::database {
namespace {

// The library's exceptions stop here.
template <class Work>
Result<std::invoke_result_t<Work>> attempt(Work work) {
  try {
    // A void result can't be passed on as a value, so success is an empty Result here.
    if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
      work();
      return {};
    } else {
      return work();
    }
  } catch (const SQLite::Exception& error) {
    return fail(error.what());
  }
}

// Handles one alternative of Parameter::value per overload; the monostate of an absent value binds
// NULL.
struct Binder {
  SQLite::Statement& statement;
  int index;

  void operator()(std::monostate) const { statement.bind(index); }
  void operator()(std::int64_t number) const { statement.bind(index, number); }
  void operator()(double number) const { statement.bind(index, number); }

  // The one form that is bound as a text with its length, so that a NUL cuts nothing.
  void operator()(std::string_view text) const { statement.bind(index, std::string(text)); }
};

}  // namespace

bool Row::is_null(int column) const {
  return statement_.isColumnNull(column);
}

std::optional<std::string> Row::text(int column) const {
  const SQLite::Column value = statement_.getColumn(column);
  if (!value.isText()) return std::nullopt;
  std::string text = value.getString();
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::optional<std::int64_t> Row::integer(int column) const {
  const SQLite::Column value = statement_.getColumn(column);
  if (!value.isInteger()) return std::nullopt;
  return value.getInt64();
}

std::optional<double> Row::number(int column) const {
  const SQLite::Column value = statement_.getColumn(column);
  // An integer is accepted too, since SQLite may hold a whole number as one.
  if (!(value.isFloat() || value.isInteger()) || !std::isfinite(value.getDouble())) return std::nullopt;
  return value.getDouble();
}

Statement::Statement(std::unique_ptr<SQLite::Statement> prepared) : prepared_(std::move(prepared)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement::~Statement() = default;

Result<int> Statement::execute(Parameters parameters) {
  return attempt([&] {
    restart_with(parameters);
    return prepared_->exec();
  });
}

Result<> Statement::for_each_row(Parameters parameters, const RowVisitor& visit) {
  return attempt([&] {
    restart_with(parameters);
    while (prepared_->executeStep()) visit(Row(*prepared_));
  });
}

// The reset has to come before the binding: SQLite refuses to bind on a statement that is still in
// the middle of a run. It does not clear earlier bindings, so a run with fewer parameters would
// reuse old values. Indexes start at 1, to match ?1.
void Statement::restart_with(Parameters parameters) {
  prepared_->tryReset();  // Its status only repeats that of the previous run.
  int index = 0;
  for (const Parameter& parameter : parameters) std::visit(Binder{*prepared_, ++index}, parameter.value);
}

Transaction::~Transaction() {
  // Fails, harmlessly, when SQLite has already rolled back by itself.
  if (open_on_ != nullptr) std::ignore = open_on_->execute_script("ROLLBACK");
}

Result<> Transaction::commit() {
  // On failure open_on_ stays set, so the destructor still rolls back. After a success it is null,
  // and commit must not be called again.
  RETURN_IF_ERROR(open_on_->execute_script("COMMIT"));
  open_on_ = nullptr;
  return {};
}

Result<Statement> Connection::prepare(const std::string& sql) {
  return attempt([&] { return Statement(std::make_unique<SQLite::Statement>(sqlite_, sql)); });
}

Result<int> Connection::execute(const std::string& sql, Parameters parameters) {
  ASSIGN_OR_RETURN(Statement statement, prepare(sql));
  return statement.execute(parameters);
}

// Stops at the first statement that fails. Those before it keep their effect unless a surrounding
// transaction is rolled back.
Result<> Connection::execute_script(const std::string& sql) {
  return attempt([&] { sqlite_.exec(sql); });
}

Result<std::vector<std::string>> Connection::select_texts(const std::string& sql, Parameters parameters) {
  ASSIGN_OR_RETURN(Statement statement, prepare(sql));
  std::vector<std::string> texts;
  RETURN_IF_ERROR(statement.for_each_row(parameters, [&](const Row& row) {
    // Rows whose first column is NULL, of another type or not valid UTF-8 are skipped, so there
    // may be fewer texts than rows.
    if (auto text = row.text(0)) texts.push_back(*std::move(text));
  }));
  return texts;
}

std::optional<std::int64_t> Connection::select_integer(const std::string& sql, Parameters parameters) {
  // Reads all rows although only the first counts. A first value that is not an integer gives an
  // absent result too.
  const auto rows = select(sql, parameters, [](const Row& row) { return row.integer(0); });
  if (!rows || rows->empty()) return std::nullopt;
  return rows->front();
}

Result<Transaction> Connection::begin() {
  // DEFERRED takes no lock on the file yet, so a busy database shows up at a later statement.
  // SQLite does not nest BEGIN: a second one fails while the first is open.
  RETURN_IF_ERROR(execute_script("BEGIN DEFERRED"));
  return Transaction(*this);
}

std::int64_t Connection::last_insert_id() const {
  return sqlite_.getLastInsertRowid();
}

}  // namespace veltra::database
