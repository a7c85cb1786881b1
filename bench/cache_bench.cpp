// The cache of a large practice: 20,000 wearers, 40,000 platform files and 10,000 local files.
#include <SQLiteCpp/SQLiteCpp.h>
#include <SQLiteCpp/VariadicBind.h>

#include <cmath>
#include <random>

#include "commands/areas.h"
#include "commands/dispatcher.h"
#include "database/search_key.h"
#include "database/wearers.h"
#include "figures.h"
#include "harness/workstation.h"
#include "support/sql.h"

namespace veltra::bench {
namespace {

using database::PlatformWearerRow;
using database::WearerSort;

// Measures a full cache: writing the wearers, searching them, and reading back a large topography.
// The made-up rows serve twice. First they fill throwaway caches, where the program's own write is
// set against plain inserts. Then they fill a workstation's cache, which the searches and the
// topography need before they can be timed. The wearers are written under the same account that
// the searches ask for.
constexpr char kAccount[] = "0000104217";

std::vector<PlatformWearerRow> made_up_wearers() {
  constexpr const char* kSyllables[] = {"ma", "ré",  "lo", "du", "bé",  "ti", "cha", "ver",
                                        "no", "gui", "sa", "pé", "fon", "ri", "ja",  "col"};
  // The seed is the default one, so names and dates are the same from run to run and the figures
  // stay comparable.
  std::minstd_rand random;
  const auto name = [&](std::string text) {
    for (int i = 0; i < 3; ++i) text += kSyllables[random() % std::size(kSyllables)];
    return text;
  };
  const auto day = [&](unsigned first_year, unsigned years) {
    // The day stops at 28, so the date exists in any month.
    return fmt::format("{}-{:02}-{:02}", first_year + random() % years, 1 + random() % 12, 1 + random() % 28);
  };
  std::vector<PlatformWearerRow> wearers;
  for (int i = 0; i < 20'000; ++i) {
    wearers.push_back(
        {std::to_string(100'000 + i), name("É"), name("A"), day(1940, 80), day(2015, 10) + "T09:00:00Z"});
  }
  return wearers;
}

// The median time that `write` takes to fill a new cache.
template <class Write>
double ms_on_new_cache(Write write) {
  constexpr int kRuns = 5;
  // One folder for each run, since a cache is new only once. The caches are opened before the
  // clock starts, so the times hold the write alone.
  const TempDir folders[kRuns];
  std::vector<database::Database> caches;
  for (const TempDir& folder : folders) caches.push_back(database::open(folder.path()).value());
  int run = 0;
  return median_ms(kRuns, [&] {
    write(caches[run], database::cache_path(folders[run].path()));
    // median_ms calls this exactly kRuns times, so the index stays within the folders and the
    // caches.
    ++run;
  });
}

// The floor for writing: one prepared statement inside one transaction. The keys come ready-made
// and must follow the order of the wearers, as both lists share an index. Both dates of a wearer
// must be set.
void insert_bare(const fs::path& file, const std::vector<PlatformWearerRow>& wearers,
                 const std::vector<std::string>& keys) {
  SQLite::Database sqlite(to_utf8(file), SQLite::OPEN_READWRITE);
  SQLite::Transaction transaction(sqlite);
  SQLite::Statement insert(sqlite, R"(
      INSERT INTO wearers (id, first_name, last_name, birth_date, last_update, account_id, search_key)
      VALUES (?, ?, ?, ?, ?, ?, ?))");
  for (std::size_t i = 0; i < wearers.size(); ++i) {
    const PlatformWearerRow& wearer = wearers[i];
    SQLite::bind(insert, wearer.id, wearer.first_name, wearer.last_name, *wearer.birth_date,
                 *wearer.last_update, kAccount, keys[i]);
    insert.exec();
    insert.reset();
  }
  transaction.commit();
}

void measure_writing(const std::vector<PlatformWearerRow>& wearers) {
  std::vector<std::string> keys;
  for (const auto& wearer : wearers)
    keys.push_back(database::wearer_search_key(wearer.first_name, wearer.last_name));
  report_against_floor(
      "cache: write 20,000 wearers", ms_on_new_cache([&](database::Database& db, const fs::path&) {
        upsert_wearers(db, wearers, kAccount);
      }),
      ms_on_new_cache([&](database::Database&, const fs::path& file) { insert_bare(file, wearers, keys); }),
      2);
}

void add_files(database::Database& db) {
  // Wearer 100000 gets the files 100000a and 100000b. A wearer with an odd rowid also gets a local
  // file, whose data is a JSON string of 2,000 zeros.
  run_sql(db, R"(
      INSERT INTO files (id, wearer_id, created_at, last_update)
        SELECT id || copy, id, birth_date, last_update FROM (SELECT 'a' AS copy UNION SELECT 'b') CROSS JOIN wearers;
      INSERT INTO local_file (id, wearer_id, created_at, data)
        SELECT 'local_' || id, id, last_update, json_quote(hex(zeroblob(1000))) FROM wearers WHERE rowid % 2)");
}

// Takes the median of nine searches for each of the six pairs of sort and direction, and keeps the
// worst, so that quick orders cannot hide a slow one.
double slowest_order_ms(database::Database& db, std::string_view typed) {
  double slowest = 0;
  for (const WearerSort sort : {WearerSort::Name, WearerSort::Activity, WearerSort::BirthDate}) {
    for (const bool reversed : {false, true}) {
      slowest = std::max(
          slowest, median_ms(9, [&] { return search_wearers(db, typed, 50, kAccount, reversed, sort); }));
    }
  }
  return slowest;
}

void measure_topography(Workstation& workstation) {
  Json points = Json::array();
  for (int i = 0; i < 12'000; ++i) {
    // Forty rings of 300 meridians: point 301 lies on ring 1 at meridian 1. The angle step times
    // 300 is 2π, a full turn.
    const int ring = i / 300, meridian = i % 300;
    points.push_back({{"a", meridian * 0.020943951023931956},
                      {"c", 43 + std::sin(i)},
                      {"e", std::sqrt(i) / 100},
                      {"m", meridian},
                      {"r", ring},
                      {"t", std::sqrt(ring + 0.1)}});
  }
  workstation.call("save_local_topography", {{"fileId", "local_1"}, {"side", "OD"}, {"points", points}});

  const CommandTable table = workstation_commands();
  const Call read{"get_topography_points", {{"fileId", "local_1"}, {"side", "OD"}}};
  report("cache: read a topography of 12,000 points",
         median_ms(21, [&] { return run_command(table, workstation.core(), read); }), 10);
}

void run() {
  const std::vector<PlatformWearerRow> wearers = made_up_wearers();
  measure_writing(wearers);

  Workstation workstation;
  database::Database& db = workstation.state().db;
  upsert_wearers(db, wearers, kAccount);
  add_files(db);
  const auto open_list = [&] { return search_wearers(db, "", 50, kAccount, false, WearerSort::Activity); };
  // Run once and ahead of the other searches, because only the first one meets a database that no
  // search has read.
  report("cache: first search for the empty text", median_ms(1, open_list), 120);
  report("cache: search for the empty text, slowest order", slowest_order_ms(db, ""), 120);
  report("cache: search for a letter of every name, slowest order", slowest_order_ms(db, "a"), 16);
  report("cache: search for typed text, slowest order", slowest_order_ms(db, "Maré"), 16);
  // No syllable holds an x, so this text cannot match a made-up name.
  report("cache: search for a text that no name holds, slowest order", slowest_order_ms(db, "Marex"), 16);
  measure_topography(workstation);
}

}  // namespace
}  // namespace veltra::bench

int main() {
  veltra::bench::run();
}
