#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "database/database.h"

namespace SQLite {
class Statement;
}

// SQL with failures as values. For this module and its tests only.
namespace veltra::database {

// A value for ?1, ?2... An absent one is NULL. A text is only borrowed.
struct Parameter {
  Parameter(std::string_view text) : value(text) {}
  Parameter(const std::string& text) : value(std::string_view(text)) {}
  Parameter(const char* text) : value(std::string_view(text)) {}
  Parameter(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
  Parameter(double number) : value(number) {}

  template <class T>
  Parameter(const std::optional<T>& maybe) {
    if (maybe) *this = Parameter(*maybe);
  }

  std::variant<std::monostate, std::int64_t, double, std::string_view> value;
};

using Parameters = std::initializer_list<Parameter>;

// The row that a query stands on. SQLite would turn any value into any type; here a column that holds
// another type reads as absent.
class Row {
 public:
  explicit Row(const SQLite::Statement& statement) : statement_(statement) {}

  bool is_null(int column) const;
  std::optional<std::string> text(int column) const;  // Valid UTF-8 only.
  std::optional<std::int64_t> integer(int column) const;
  std::optional<double> number(int column) const;  // Finite only.

 private:
  const SQLite::Statement& statement_;
};

using RowVisitor = std::function<void(const Row&)>;

// A prepared statement, which may run many times.
class Statement {
 public:
  explicit Statement(std::unique_ptr<SQLite::Statement> prepared);
  Statement(Statement&&) noexcept;
  ~Statement();

  // Gives the number of rows changed.
  Result<int> execute(Parameters parameters);

  Result<> for_each_row(Parameters parameters, const RowVisitor& visit);

 private:
  void restart_with(Parameters parameters);

  std::unique_ptr<SQLite::Statement> prepared_;
};

class Connection;

// Rolled back at its end unless it was committed.
class Transaction {
 public:
  Transaction(Transaction&& other) noexcept : open_on_(std::exchange(other.open_on_, nullptr)) {}
  ~Transaction();

  Result<> commit();

 private:
  friend class Connection;
  explicit Transaction(Connection& connection) : open_on_(&connection) {}

  Connection* open_on_;
};

// The use of the database: holds its lock for as long as it lives, and must outlive its statements.
class Connection {
 public:
  explicit Connection(Database& db) : lock_(*db.mutex_), sqlite_(*db.sqlite_) {}

  Result<Statement> prepare(const std::string& sql);

  // Gives the number of rows changed.
  Result<int> execute(const std::string& sql, Parameters parameters = {});

  // Several statements, without parameters.
  Result<> execute_script(const std::string& sql);

  // What `map` makes of each row.
  template <class Map, class T = std::invoke_result_t<Map, const Row&>>
  Result<std::vector<T>> select(const std::string& sql, Parameters parameters, Map map) {
    ASSIGN_OR_RETURN(Statement statement, prepare(sql));
    std::vector<T> rows;
    RETURN_IF_ERROR(statement.for_each_row(parameters, [&](const Row& row) { rows.push_back(map(row)); }));
    return rows;
  }

  // The first column of each row, where it is a text.
  Result<std::vector<std::string>> select_texts(const std::string& sql, Parameters parameters = {});

  // The first column of the first row. Absent without a row, and after a failure.
  std::optional<std::int64_t> select_integer(const std::string& sql, Parameters parameters = {});

  Result<Transaction> begin();
  std::int64_t last_insert_id() const;

 private:
  const std::lock_guard<std::recursive_mutex> lock_;
  SQLite::Database& sqlite_;
};

}  // namespace veltra::database
