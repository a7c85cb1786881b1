#include "database/database.h"

#include <SQLiteCpp/Database.h>

#include "database/schema/migrations.h"
#include "database/search_key.h"
#include "database/sql/operation.h"
#include "database/wearer_order.h"

namespace veltra::database {
namespace {

Result<std::unique_ptr<SQLite::Database>> open_connection(const fs::path& file) {
  // No mutex of SQLite's own: the handle's lock serialises every use.
  const int flags = SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX;
  const std::u8string name = file.u8string();
  try {
    auto sqlite = std::make_unique<SQLite::Database>(reinterpret_cast<const char*>(name.c_str()), flags);
    sqlite->exec("PRAGMA foreign_keys = ON");
    return sqlite;
  } catch (const SQLite::Exception& error) {
    return fail("Impossible d'ouvrir la base SQLite: {}", error.what());
  }
}

struct KeyedWearer {
  std::string id;
  std::string search_key;
};

Result<> store_search_keys(Connection& connection, const std::vector<KeyedWearer>& wearers) {
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  ASSIGN_OR_RETURN(Statement update, connection.prepare("UPDATE wearers SET search_key = ?2 WHERE id = ?1"));
  for (const KeyedWearer& wearer : wearers) RETURN_IF_ERROR(update.execute({wearer.id, wearer.search_key}));
  return transaction.commit();
}

// For the wearers that were cached before search keys existed.
void backfill_search_keys(Database& db) {
  std::vector<KeyedWearer> wearers;
  visit_rows(db, "backfill search_key", std::nullopt,
             "SELECT id, first_name, last_name FROM wearers WHERE search_key IS NULL OR search_key = ''", {},
             [&](const Row& row) {
               const auto id = row.text(0), first = row.text(1), last = row.text(2);
               if (id && first && last) wearers.push_back({*id, wearer_search_key(*first, *last)});
             });
  if (wearers.empty()) return;

  Connection connection(db);
  if (succeeded(store_search_keys(connection, wearers), {"backfill search_key echoue"})) {
    kLog.info("Cles de recherche porteurs calculees", {{"count", wearers.size()}});
  }
}

void prepare_cache(Database& db) {
  Connection connection(db);
  if (const Result<> set = connection.execute_script("PRAGMA busy_timeout = 5000"); !set) {
    kLog.warn("busy_timeout SQLite non applique", {{"error", set.error()}});
  }
  // SQLite's own page cache (2 MiB) is kept: a keystroke's search reads few pages of a practice's file, and a
  // larger cache only fills with the topography points of the wearers opened, read once an opening.
  upgrade_schema(connection);
  succeeded(start_ordering_wearers(connection), {"start_ordering_wearers echec"});
}

}  // namespace

Database::Database(std::unique_ptr<SQLite::Database> sqlite) : sqlite_(std::move(sqlite)) {}
Database::Database(Database&&) noexcept = default;
Database::~Database() = default;

fs::path cache_path(const fs::path& data_dir) {
  return data_dir / "orvane.db";
}

Result<Database> open(const fs::path& data_dir) {
  std::ignore = create_folders(data_dir);  // The opening reports a missing folder.
  const fs::path file = cache_path(data_dir);
  ASSIGN_OR_RETURN(auto sqlite, open_connection(file));
  kLog.info("Base SQLite ouverte", {{"path", to_utf8(file)}});

  Database db(std::move(sqlite));
  prepare_cache(db);
  backfill_search_keys(db);
  return db;
}

}  // namespace veltra::database
