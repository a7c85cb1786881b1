/*
 * Sets up a temporary view, table and triggers that hold the latest file date of each wearer, then
 * fills the table one account at a time. start_remembering_activity must have run on the
 * connection before remember_activity, or before any query built on kWearersWithActivity.
 */
#include "database/wearer_activity.h"

#include <fmt/core.h>

namespace veltra::database {
namespace {

// Wearers go by their rowid, which is the fastest to join on and never changes: none is ever deleted.
constexpr char kTables[] = R"(
    CREATE TEMP VIEW files_activity AS
      SELECT rowid AS wearer, MAX(
        COALESCE((SELECT MAX(COALESCE(last_update, created_at)) FROM files WHERE wearer_id = wearers.id), ''),
        COALESCE((SELECT MAX(created_at) FROM local_file WHERE wearer_id = wearers.id), '')) AS at
      FROM wearers;
    CREATE TEMP TABLE remembered_activity (wearer INTEGER PRIMARY KEY, at TEXT NOT NULL))";

Result<> forget_on(Connection& connection, std::string_view change, std::string_view table) {
  // A deleted row can be read only as OLD, and an inserted one only as NEW. For "DELETE" on
  // "local_file" this creates forget_on_DELETE_local_file, which looks up OLD.wearer_id.
  return connection.execute_script(fmt::format(R"(
      CREATE TEMP TRIGGER forget_on_{0}_{1} AFTER {0} ON main.{1} BEGIN
        DELETE FROM remembered_activity WHERE wearer = (SELECT rowid FROM wearers WHERE id = {2}.wearer_id);
      END)",
                                               change, table, change == "DELETE" ? "OLD" : "NEW"));
}

}  // namespace

Result<> start_remembering_activity(Connection& connection) {
  // One transaction holds the tables and the six triggers; a step that fails returns before the
  // commit.
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  RETURN_IF_ERROR(connection.execute_script(kTables));
  for (const char* table : {"files", "local_file"}) {
    for (const char* change : {"INSERT", "UPDATE", "DELETE"})
      RETURN_IF_ERROR(forget_on(connection, change, table));
  }
  return transaction.commit();
}

void remember_activity(Database& db, std::string_view account_key) {
  // A failure may be ignored because kActivity falls back to the view for a wearer without a row.
  // A wearer without files is stored with '', not NULL, so it counts as remembered and is not
  // worked out again.
  std::ignore = Connection(db).execute(R"(
      INSERT INTO remembered_activity
      SELECT w.rowid, (SELECT at FROM files_activity WHERE wearer = w.rowid) FROM wearers w
      WHERE w.account_id = ?1 AND w.rowid NOT IN (SELECT wearer FROM remembered_activity))",
                                       {account_key});
}

}  // namespace veltra::database
