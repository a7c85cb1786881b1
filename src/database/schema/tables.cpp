/*
 * Keeps the definitions of the cache's tables, added columns and indexes as data, and turns them
 * into SQL. create_initial_tables makes the first set in one transaction; ensure_schema brings in
 * later tables, added columns and later indexes, in that order, because some indexes name added
 * columns. A rebuild copies a table into a draft that has the current definition, then puts the
 * draft in the old table's place. The list of added columns serves both ways: through ALTER TABLE
 * on a table that stays, and inside the definition of one that is rebuilt.
 */
#include "database/schema/tables.h"

#include <algorithm>

#include "base/text.h"
#include "database/sql/operation.h"

namespace veltra::database {
namespace {

// The columns go between the parentheses of CREATE TABLE as they stand. SQLite wants table
// constraints after the last column, so a table that goes through current_columns must not end
// with one: the added columns would follow it and the SQL would not parse.
struct Table {
  std::string_view name;
  std::string_view columns;  // As it was first created.
};

// The declaration must suit ALTER TABLE ADD COLUMN: SQLite refuses PRIMARY KEY and UNIQUE there,
// and NOT NULL without a default other than NULL. Rows that exist already read the default, or
// NULL where none is declared.
struct AddedColumn {
  std::string_view table;
  std::string_view name;
  std::string_view declaration;
};

constexpr Table kTopographies{"topographies", R"(
    id TEXT PRIMARY KEY, eye_id TEXT NOT NULL, file_id TEXT NOT NULL, side TEXT NOT NULL,
    ring_number INTEGER, meridian_number INTEGER, point_count INTEGER, points TEXT,
    synced_at TEXT NOT NULL DEFAULT (datetime('now')))"};

// The columns of the initial notes table without its reference to files, so that a note can belong
// to a file that has no row there. A column left out here would be lost in the rebuild, unless
// kAddedColumns names it.
constexpr Table kNotesWithoutForeignKey{"notes", R"(
    id INTEGER PRIMARY KEY AUTOINCREMENT, file_id TEXT NOT NULL, content TEXT, author TEXT,
    created_at TEXT, from_tavrelis INTEGER DEFAULT 0)"};

constexpr Table kAttachments{"attachments", R"(
    id TEXT PRIMARY KEY, file_id TEXT NOT NULL, side TEXT NOT NULL, filename TEXT NOT NULL,
    file_path TEXT NOT NULL, file_type TEXT NOT NULL DEFAULT '', file_size INTEGER DEFAULT 0,
    label TEXT DEFAULT '', created_at TEXT NOT NULL DEFAULT (datetime('now')))"};

constexpr Table kInitialTables[] = {
    {"wearers", R"(
    id TEXT PRIMARY KEY, first_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL DEFAULT '',
    birth_date TEXT, last_update TEXT, synced_at TEXT NOT NULL DEFAULT (datetime('now')))"},
    {"files", R"(
    id TEXT PRIMARY KEY, wearer_id TEXT NOT NULL, created_at TEXT, last_update TEXT,
    last_follow_up INTEGER DEFAULT 0, created_by TEXT, synced_at TEXT NOT NULL DEFAULT (datetime('now')),
    FOREIGN KEY (wearer_id) REFERENCES wearers(id))"},
    {"eyes", R"(
    id TEXT PRIMARY KEY, file_id TEXT NOT NULL, side TEXT NOT NULL,
    sphere REAL, cylinder REAL, axis REAL, addition REAL, k_flat REAL, k_steep REAL,
    keratometry_axis REAL, eccentricity REAL, hvid REAL, pupil_diameter REAL,
    topographer TEXT, has_topography INTEGER DEFAULT 0,
    topo_ring_number INTEGER, topo_meridian_number INTEGER, topo_point_count INTEGER,
    synced_at TEXT NOT NULL DEFAULT (datetime('now')),
    FOREIGN KEY (file_id) REFERENCES files(id))"},
    {"lenses", R"(
    id TEXT PRIMARY KEY, file_id TEXT NOT NULL, side TEXT NOT NULL,
    model TEXT, type TEXT, material TEXT, color TEXT, parameters TEXT,
    synced_at TEXT NOT NULL DEFAULT (datetime('now')),
    FOREIGN KEY (file_id) REFERENCES files(id))"},
    {"notes", R"(
    id INTEGER PRIMARY KEY AUTOINCREMENT, file_id TEXT NOT NULL, content TEXT, author TEXT,
    created_at TEXT, from_tavrelis INTEGER DEFAULT 0,
    FOREIGN KEY (file_id) REFERENCES files(id))"},
    kTopographies,
};

// No foreign keys here: a row may name a wearer or a file that the cache does not hold.
constexpr Table kLaterTables[] = {
    {"current_lens", R"(
    wearer_id TEXT NOT NULL, side TEXT NOT NULL, model TEXT, type TEXT, material TEXT, color TEXT,
    params TEXT, updated_at TEXT NOT NULL DEFAULT (datetime('now')), file_id TEXT,
    PRIMARY KEY (wearer_id, side))"},
    {"local_file", R"(
    id TEXT PRIMARY KEY, wearer_id TEXT NOT NULL, source_file_id TEXT, kind TEXT,
    created_at TEXT NOT NULL, data TEXT)"},
    {"wearer_info", R"(
    wearer_id TEXT PRIMARY KEY, data TEXT, updated_at TEXT NOT NULL DEFAULT (datetime('now')))"},
    kAttachments,
    {"file_topo_origin", R"(
    file_id TEXT PRIMARY KEY, data TEXT NOT NULL, created_at TEXT NOT NULL DEFAULT (datetime('now')))"},
    {"lens_order", R"(
    id TEXT PRIMARY KEY, account_id TEXT NOT NULL DEFAULT '', wearer_id TEXT NOT NULL,
    wearer_name TEXT NOT NULL DEFAULT '', file_id TEXT, status TEXT NOT NULL DEFAULT 'prepared',
    created_at TEXT NOT NULL, updated_at TEXT NOT NULL, data TEXT NOT NULL)"},
    {"share_origin", R"(
    client_id TEXT PRIMARY KEY, wearer_id TEXT NOT NULL, file_id TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now')))"},
    {"kept_reply", R"(
    key TEXT NOT NULL, user_key TEXT NOT NULL, reply TEXT NOT NULL, kept_at TEXT NOT NULL,
    PRIMARY KEY (key, user_key))"},
};

// Rebuilt tables take their added columns in this order too. current_lens has file_id both in its
// definition and here: a table created from that definition is passed over, an older one gets the
// column.
constexpr AddedColumn kAddedColumns[] = {
    {"wearers", "account_id", "TEXT DEFAULT ''"},
    {"wearers", "search_key", "TEXT DEFAULT ''"},
    {"wearers", "owner_name", "TEXT"},
    {"files", "account_id", "TEXT DEFAULT ''"},
    {"eyes", "steep_eccentricity", "REAL"},
    {"notes", "local", "INTEGER DEFAULT 0"},
    {"notes", "remote_href", "TEXT"},
    {"notes", "author_href", "TEXT"},
    {"notes", "is_public", "INTEGER DEFAULT 1"},
    {"notes", "sync_op", "TEXT"},
    {"notes", "written_by", "TEXT"},
    {"current_lens", "file_id", "TEXT"},
    {"attachments", "followup_id", "TEXT"},
    {"local_file", "motif", "TEXT"},
    {"share_origin", "include_name", "INTEGER DEFAULT 0"},
};

// These three have names of their own because a rebuild needs them again: SQLite drops a table's
// indexes along with the table.
constexpr std::string_view kTopographiesIndex = "idx_topos_file ON topographies(file_id)";
constexpr std::string_view kNotesIndex = "idx_notes_file ON notes(file_id)";
constexpr std::string_view kAttachmentsIndex = "idx_attachments_file ON attachments(file_id, side)";

constexpr std::string_view kInitialIndexes[] = {
    kTopographiesIndex,
    "idx_wearers_name ON wearers(last_name, first_name)",
    "idx_files_wearer ON files(wearer_id)",
    "idx_eyes_file ON eyes(file_id)",
    "idx_lenses_file ON lenses(file_id)",
    kNotesIndex,
};

// The account indexes rest on columns from kAddedColumns, so they can't be created before those
// are in place.
constexpr std::string_view kLaterIndexes[] = {
    "idx_wearers_account ON wearers(account_id)",
    "idx_files_account ON files(account_id)",
    kAttachmentsIndex,
    "idx_lens_order_account ON lens_order(account_id, created_at)",
    // Spares the wearer search from reading every local file's document.
    "idx_local_file_wearer ON local_file(wearer_id, created_at)",
};

// Spares the wearer search from reading every platform file's row to find each wearer's latest activity. A
// cache of the first versions may lack the columns: it has then nothing to index.
constexpr std::string_view kFilesActivityIndex =
    "idx_files_activity ON files(wearer_id, last_update, created_at)";
constexpr std::string_view kFilesActivityColumns[] = {"last_update", "created_at"};

// IF NOT EXISTS looks at the name alone. A table that exists with fewer columns is left as it is
// and counts as a success, so a new column has to go into kAddedColumns to reach it.
Result<> create_table(Connection& connection, const Table& table) {
  return connection.execute_script(
      fmt::format("CREATE TABLE IF NOT EXISTS {} ({})", table.name, table.columns));
}

// The text starts at the index's name. Other columns under a name that is already taken change
// nothing in a cache that has that index.
std::string create_index_sql(std::string_view index) {
  return fmt::format("CREATE INDEX IF NOT EXISTS {}", index);
}

// None for a table that does not exist.
Result<std::vector<std::string>> column_names(Connection& connection, std::string_view table) {
  return connection.select_texts("SELECT name FROM pragma_table_info(?1)", {table});
}

// SQLite ignores ASCII case in column names, so "Local" and "local" are the same column.
bool holds(const std::vector<std::string>& names, std::string_view wanted) {
  return std::ranges::any_of(names,
                             [&](const auto& name) { return equals_ignoring_ascii_case(name, wanted); });
}

// For notes this gives the first columns followed by ", local INTEGER DEFAULT 0, remote_href TEXT"
// and so on.
std::string current_columns(const Table& table) {
  std::string columns(table.columns);
  for (const AddedColumn& added : kAddedColumns) {
    if (added.table == table.name) columns += fmt::format(", {} {}", added.name, added.declaration);
  }
  return columns;
}

// Works on a draft named after the table, such as notes_new. A failure leaves the steps before it
// in place until the caller's transaction is rolled back.
Result<> rebuild(Connection& connection, const Table& table, std::string_view index) {
  const std::string draft = fmt::format("{}_new", table.name);
  // A leftover draft would survive CREATE TABLE IF NOT EXISTS with its old columns and rows.
  RETURN_IF_ERROR(connection.execute_script("DROP TABLE IF EXISTS " + draft));
  // The Table only views the string that current_columns returns, a temporary that lives until
  // this call is over.
  RETURN_IF_ERROR(create_table(connection, {draft, current_columns(table)}));

  ASSIGN_OR_RETURN(const auto old_columns, column_names(connection, table.name));
  // Starts from the draft's columns and keeps those that the old table has as well. A column that
  // is new to the table is not named in the copy and takes its default; one that the definition
  // lacks is not carried over.
  ASSIGN_OR_RETURN(auto carried, column_names(connection, draft));
  std::erase_if(carried, [&](const std::string& name) { return !holds(old_columns, name); });

  // Naming the columns on both sides makes their order in the two tables irrelevant. The index
  // comes last: before the DROP, its name would still be taken by the old table's index, IF NOT
  // EXISTS would skip it, and the DROP would then remove the old one.
  return connection.execute_script(fmt::format(
      "INSERT INTO {1} ({2}) SELECT {2} FROM {0}; DROP TABLE {0}; ALTER TABLE {1} RENAME TO {0}; {3}",
      table.name, draft, join(carried, ", "), create_index_sql(index)));
}

}  // namespace

Result<> create_initial_tables(Connection& connection) {
  // An early return below destroys the transaction uncommitted, which rolls back: either the whole
  // first set exists afterwards or nothing of it.
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  for (const Table& table : kInitialTables) RETURN_IF_ERROR(create_table(connection, table));
  for (const std::string_view index : kInitialIndexes) {
    RETURN_IF_ERROR(connection.execute_script(create_index_sql(index)));
  }
  return transaction.commit();
}

void ensure_schema(Connection& connection) {
  // Only so as to wait for the disk once: a step that fails undoes no other.
  Result<Transaction> transaction = connection.begin();
  for (const Table& table : kLaterTables) {
    succeeded(create_table(connection, table),
              {"ensure_schema: creation table echouee", {{"table", table.name}}});
  }
  for (const AddedColumn& added : kAddedColumns) {
    // The result can be dropped, since the function logs its own failures.
    add_column_if_missing(connection, added.table, added.name, added.declaration);
  }
  const auto create_index = [&](std::string_view index) {
    const std::string sql = create_index_sql(index);
    succeeded(connection.execute_script(sql), {"ensure_schema: creation index echouee", {{"sql", sql}}});
  };
  for (const std::string_view index : kLaterIndexes) create_index(index);
  const Result<std::vector<std::string>> file_columns = column_names(connection, "files");
  const auto in_files = [&](std::string_view column) { return holds(*file_columns, column); };
  // in_files dereferences file_columns, so its success has to be tested first. A missing files
  // table gives an empty list, and no index.
  if (file_columns && std::ranges::all_of(kFilesActivityColumns, in_files)) create_index(kFilesActivityIndex);
  // If begin failed, the steps above have still run, and there is nothing to commit here.
  if (transaction) succeeded(transaction->commit(), {"ensure_schema: echec commit"});
}

// Reads the columns first because SQLite has no IF NOT EXISTS for ADD COLUMN. For a missing table
// the list is empty, ALTER TABLE fails, and the result is false.
bool add_column_if_missing(Connection& connection, std::string_view table, std::string_view column,
                           std::string_view declaration) {
  const auto give_up = [&](std::string_view message, std::string_view error) {
    kLog.error(message, {{"error", error}, {"table", table}, {"column", column}});
    return false;
  };

  const auto names = column_names(connection, table);
  if (!names) return give_up("Lecture du schema echouee", names.error());
  if (holds(*names, column)) return true;

  const Result<> added =
      connection.execute_script(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", table, column, declaration));
  if (!added) return give_up("Ajout de colonne echoue", added.error());
  kLog.info("Colonne ajoutee", {{"table", table}, {"column", column}});
  return true;
}

Result<> rebuild_topographies(Connection& connection) {
  return rebuild(connection, kTopographies, kTopographiesIndex);
}

Result<> rebuild_notes(Connection& connection) {
  RETURN_IF_ERROR(rebuild(connection, kNotesWithoutForeignKey, kNotesIndex));
  // The copy carries a NULL over as it is, and the column's default does not replace it.
  return connection.execute_script("UPDATE notes SET local = 0 WHERE local IS NULL");
}

// followup_id is not in kAttachments itself; it comes from kAddedColumns, so the copy keeps its
// values.
Result<> rebuild_attachments(Connection& connection) {
  return rebuild(connection, kAttachments, kAttachmentsIndex);
}

}  // namespace veltra::database
