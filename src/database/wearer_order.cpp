#include "database/wearer_order.h"

#include <fmt/core.h>

namespace veltra::database {
namespace {

// Wearers go by their rowid, which is the fastest to join on and never changes. The columns are named apart
// from those of `wearers`, so that an order reads the same in an index and in a query. A wearer may be marked
// more than once, which costs less than looking first.
constexpr char kTables[] = R"(
    CREATE TEMP TABLE wearer_order (
      wearer INTEGER PRIMARY KEY, account TEXT, search_text TEXT, name_key TEXT, activity TEXT, born TEXT);
    CREATE TEMP TABLE changed_wearers (wearer INTEGER);
    CREATE TEMP TABLE ordered_accounts (account TEXT PRIMARY KEY);
    CREATE TEMP TRIGGER wearer_removed AFTER DELETE ON main.wearers BEGIN
      DELETE FROM wearer_order WHERE wearer = OLD.rowid;
    END)";

// Only a wearer whose keys are kept needs marking: the others have theirs worked out at their account's
// first search. A wearer that joins an account already searched needs it too.
constexpr std::string_view kKept = "EXISTS (SELECT 1 FROM wearer_order WHERE wearer = w.rowid)";

// What a file or a local file changes of its wearer's activity.
struct FileChange {
  std::string_view table;
  std::string_view change;  // With the columns that matter, for an update.
  std::string_view wearers;
};

constexpr FileChange kFileChanges[] = {
    {"files", "INSERT", "NEW.wearer_id"},
    {"files", "UPDATE OF wearer_id, created_at, last_update", "OLD.wearer_id, NEW.wearer_id"},
    {"files", "DELETE", "OLD.wearer_id"},
    {"local_file", "INSERT", "NEW.wearer_id"},
    {"local_file", "UPDATE OF wearer_id, created_at", "OLD.wearer_id, NEW.wearer_id"},
    {"local_file", "DELETE", "OLD.wearer_id"},
};

Result<> mark_on(Connection& connection, const FileChange& file_change, int number) {
  return connection.execute_script(fmt::format(R"(
      CREATE TEMP TRIGGER file_change_{} AFTER {} ON main.{} BEGIN
        INSERT INTO changed_wearers SELECT w.rowid FROM wearers w WHERE w.id IN ({}) AND {};
      END)",
                                               number, file_change.change, file_change.table,
                                               file_change.wearers, kKept));
}

// Works out the keys of the wearers that `which` selects. The name key is the last-name-first half of the
// search key.
Result<int> work_out_keys(Connection& connection, std::string_view which, Parameters parameters = {}) {
  return connection.execute(fmt::format(R"(
      INSERT OR REPLACE INTO wearer_order
        SELECT w.rowid, w.account_id, w.search_key,
          COALESCE(NULLIF(substr(w.search_key, instr(w.search_key, ' | ') + 3), ''),
                   w.last_name || ' ' || w.first_name),
          NULLIF(MAX(COALESCE(w.last_update, ''),
            COALESCE((SELECT MAX(COALESCE(last_update, created_at)) FROM files WHERE wearer_id = w.id), ''),
            COALESCE((SELECT MAX(created_at) FROM local_file WHERE wearer_id = w.id), '')), ''),
          w.birth_date
        FROM wearers w WHERE {})",
                                        which),
                            parameters);
}

// The keys of each order, as asked for and reversed. The rowid comes last, so that ties keep the order in
// which the cache received the wearers.
struct Order {
  std::string_view index;
  std::string_view keys;
};

constexpr Order kOrders[][2] = {
    {{"by_name", "name_key, wearer"}, {"by_name_reversed", "name_key DESC, wearer"}},
    {{"latest_first", "activity IS NULL, activity DESC, name_key, wearer"},
     {"earliest_first", "activity IS NULL, activity, name_key, wearer"}},
    {{"youngest_first", "born IS NULL, born DESC, name_key, wearer"},
     {"oldest_first", "born IS NULL, born, name_key, wearer"}},
};

const Order& order_of(WearerSort sort, bool reversed) {
  const int row = sort == WearerSort::Name ? 0 : sort == WearerSort::Activity ? 1 : 2;
  return kOrders[row][reversed ? 1 : 0];
}

Result<> bring_up_to_date(Connection& connection, std::string_view account_key, const Order& order) {
  ASSIGN_OR_RETURN(const int first_search,
                   connection.execute("INSERT OR IGNORE INTO ordered_accounts VALUES (?1)", {account_key}));
  if (first_search > 0) RETURN_IF_ERROR(work_out_keys(connection, "w.account_id = ?1", {account_key}));
  RETURN_IF_ERROR(work_out_keys(connection, "w.rowid IN (SELECT wearer FROM changed_wearers)"));
  RETURN_IF_ERROR(connection.execute("DELETE FROM changed_wearers"));
  // Covering, so that a search reads no row of the wearers that it passes over.
  return connection.execute_script(fmt::format(
      "CREATE INDEX IF NOT EXISTS temp.wearers_{} ON wearer_order (account, {}, search_text, activity)",
      order.index, order.keys));
}

}  // namespace

Result<> start_ordering_wearers(Connection& connection) {
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  RETURN_IF_ERROR(connection.execute_script(kTables));
  int number = 0;
  for (const FileChange& file_change : kFileChanges)
    RETURN_IF_ERROR(mark_on(connection, file_change, ++number));
  return transaction.commit();
}

Result<std::optional<Statement>> prepare_wearer_mark(Connection& connection) {
  // Before the first search no wearer has keys kept, and none is marked: a practice's first list of wearers
  // is written without a query for each. Should the question fail, each wearer is marked as ever.
  const std::optional<std::int64_t> kept = connection.select_integer(
      "SELECT EXISTS (SELECT 1 FROM ordered_accounts) OR EXISTS (SELECT 1 FROM wearer_order)");
  if (kept == 0) return std::optional<Statement>();
  ASSIGN_OR_RETURN(Statement mark, connection.prepare(fmt::format(R"(
      INSERT INTO changed_wearers SELECT w.rowid FROM wearers w
      WHERE w.id = ?1 AND ({} OR EXISTS (SELECT 1 FROM ordered_accounts WHERE account = w.account_id)))",
                                                                  kKept)));
  return std::optional<Statement>(std::move(mark));
}

Result<std::string> ordered_wearers(Connection& connection, std::string_view account_key, WearerSort sort,
                                    bool reversed) {
  const Order& order = order_of(sort, reversed);
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  RETURN_IF_ERROR(bring_up_to_date(connection, account_key, order));
  RETURN_IF_ERROR(transaction.commit());
  return fmt::format(R"(
      FROM wearer_order o INDEXED BY wearers_{} JOIN wearers w ON w.rowid = o.wearer
      WHERE o.account = ?1 AND (?2 = '**' OR o.search_text GLOB ?2)
      ORDER BY {} LIMIT ?3)",
                     order.index, order.keys);
}

}  // namespace veltra::database
