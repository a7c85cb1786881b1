/*
 * Checks what opening a cache does to its schema and its rows. A test first puts the file into
 * some state, by an earlier start or by SQL run straight on the file, then opens it and reads the
 * result with plain queries. The expected version, 14, and the column list of notes are written
 * out here, so a new migration or a new notes column has to change them too.
 */
#include <SQLiteCpp/Database.h>
#include <gmock/gmock.h>

#include "database/database.h"
#include "support/log_capture.h"
#include "support/sql.h"
#include "support/temp_dir.h"

namespace veltra::database {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// As version 2 left it: no account on files, no search key, and foreign keys on every table.
constexpr char kOldCache[] = R"(
    CREATE TABLE _meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
    INSERT INTO _meta VALUES ('schema_version', '2');
    CREATE TABLE wearers (id TEXT PRIMARY KEY, first_name TEXT, last_name TEXT, account_id TEXT);
    CREATE TABLE files (id TEXT PRIMARY KEY, wearer_id TEXT REFERENCES wearers(id));
    CREATE TABLE eyes (id TEXT PRIMARY KEY);
    CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, file_id TEXT REFERENCES files(id), content TEXT,
      author TEXT, created_at TEXT, from_tavrelis INTEGER, local INTEGER);
    CREATE TABLE topographies (id TEXT PRIMARY KEY, eye_id TEXT, file_id TEXT REFERENCES files(id), side TEXT,
      ring_number INTEGER, meridian_number INTEGER, point_count INTEGER, points TEXT, synced_at TEXT);
    INSERT INTO wearers VALUES ('w', 'Zoë', 'Łoś', 'A');
    INSERT INTO files VALUES ('f', 'w');
    INSERT INTO notes VALUES (41, 'f', 'bonjour', 'Camille', '2020', 1, NULL);
    INSERT INTO topographies VALUES ('t', 'e', 'f', 'OD', 1, 2, 3, '[1]', '2020');)";

class Schema : public testing::Test {
 protected:
  // Opens the file without the module's own open(), so no migration runs. The database is a
  // temporary, closed at the end of the statement and before the next start().
  void run_on_file(const std::string& script) {
    SQLite::Database(to_utf8(cache_path(folder.path())), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)
        .exec(script);
  }
  Database start() { return open(folder.path()).value(); }
  // Takes the first row of _meta whatever its key, and throws when there is none.
  static std::string version(Database& db) { return select_sql(db, "SELECT value FROM _meta").at(0); }

  TempDir folder;
};

TEST_F(Schema, ANewCacheIsCurrentAndTheNextStartChangesNothing) {
  const fs::path data_dir = folder / "not/there/yet";
  {
    Database db = open(data_dir).value();
    EXPECT_EQ(version(db), "14");
    EXPECT_THAT(select_sql(db, "SELECT name FROM pragma_table_info('notes')"),
                ElementsAre("id", "file_id", "content", "author", "created_at", "from_tavrelis", "local",
                            "remote_href", "author_href", "is_public", "sync_op", "written_by"));
    // Foreign keys are enforced on the opened cache: no wearer has the id 'nobody'.
    EXPECT_ANY_THROW(run_sql(db, "INSERT INTO files (id, wearer_id) VALUES ('f', 'nobody')"));
  }
  // The block above has ended, so the first Database is gone before the file is read. The second
  // start must then leave every byte as it was.
  const std::string before = *read_file(data_dir / "orvane.db");
  const LogCapture log;
  EXPECT_TRUE(open(data_dir));
  EXPECT_TRUE(*read_file(data_dir / "orvane.db") == before);
  EXPECT_THAT(log.text(), Not(HasSubstr("Migration")));
}

TEST_F(Schema, AnOldCacheKeepsItsDataAndLearnsToHoldLocalFiles) {
  run_on_file(kOldCache);
  const LogCapture log;
  Database db = start();

  EXPECT_THAT(log.text(), Not(HasSubstr("ERROR")));
  EXPECT_EQ(version(db), "14");
  // "Zoë" and "Łoś" fold to "zoe" and "los", and the key holds them in both orders. The file's
  // account 'A', expected next, is that of its wearer.
  EXPECT_THAT(select_sql(db, "SELECT search_key FROM wearers"), ElementsAre("zoe los | los zoe"));
  EXPECT_THAT(select_sql(db, "SELECT account_id FROM files"), ElementsAre("A"));
  // '[1]', 3 and '2020' joined. A value lost in the copy would make the whole expression NULL.
  EXPECT_THAT(select_sql(db, "SELECT points || point_count || synced_at FROM topographies"),
              ElementsAre("[1]32020"));

  // 'local_1' has no row in files, so these inserts pass only once both tables have lost their
  // foreign key.
  run_sql(db, R"(INSERT INTO notes (file_id, content) VALUES ('local_1', 'salut');
                 INSERT INTO topographies (id, eye_id, file_id, side) VALUES ('u', 'u', 'local_1', 'OD'))");
  // Note 41 had a NULL in local and must now read 0. The new note gets 42, so the numbering went
  // on after the copied row.
  EXPECT_THAT(
      select_sql(
          db, "SELECT printf('%d %s %s %s %s', id, content, local, is_public, quote(written_by)) FROM notes"),
      ElementsAre("41 bonjour 0 1 NULL", "42 salut 0 1 NULL"));
}

TEST_F(Schema, AnUnreadableVersionLosesNothing) {
  // The returned Database is destroyed at once, which leaves a file with the current schema for
  // the script to alter.
  start();
  // Fills columns that came after the first definitions; a copy made without the added columns
  // would lose these values.
  run_on_file(R"(
      UPDATE _meta SET value = 'quatorze';
      INSERT INTO notes (file_id, remote_href, author_href, is_public, sync_op) VALUES ('f', '/n', '/u', 0, 'update');
      INSERT INTO attachments (id, file_id, side, filename, file_path, followup_id)
        VALUES ('a', 'f', 'OD', 'a.jpg', '/a.jpg', 'local_1'))");
  Database db = start();

  EXPECT_EQ(version(db), "14");
  EXPECT_THAT(select_sql(db, "SELECT remote_href || author_href || is_public || sync_op FROM notes"),
              ElementsAre("/n/u0update"));
  EXPECT_THAT(select_sql(db, "SELECT followup_id FROM attachments"), ElementsAre("local_1"));
}

TEST_F(Schema, PhotosOfLocalFollowUpsMoveToTheFileTheyFollow) {
  start();
  run_on_file(R"(
      UPDATE _meta SET value = '13';
      INSERT INTO local_file (id, wearer_id, created_at, kind, source_file_id, data) VALUES
        ('a', 'w', '', 'control', 'source', '{"topoSources": {"OD": "topo"}}'),
        ('b', 'w', '', 'renewal', 'source', '{"topoSources": {"OG": "topo"}}'),
        ('c', 'w', '', NULL, 'source', 'not JSON'),
        ('d', 'w', '', 'control', '', '{}'),
        ('e', 'w', '', 'calcul', 'source', '{}');
      INSERT INTO attachments (id, file_id, side, filename, file_path) SELECT id, id, 'OD', '', '' FROM local_file)");
  Database db = start();

  // 'a' has a topography source for OD, the side of its photo, and goes to that file. 'b' has one
  // for OG only and 'c' has unreadable data, so both fall back to source_file_id. 'd' has no
  // source and 'e' is of kind 'calcul': they stay where they are, without a followup_id.
  EXPECT_THAT(
      select_sql(db, "SELECT file_id || '/' || COALESCE(followup_id, '') FROM attachments ORDER BY id"),
      ElementsAre("topo/a", "source/b", "source/c", "d/", "e/"));
}

TEST_F(Schema, AFailedMigrationIsUndoneAndTakenUpAtTheNextStart) {
  run_on_file(kOldCache);
  // The row has a NULL file_id, which the new definition refuses, so the copy of topographies
  // fails.
  run_on_file("INSERT INTO topographies (id) VALUES ('breaks the copy')");
  {
    const LogCapture log;
    Database db = start();
    EXPECT_THAT(log.text(), HasSubstr(R"(migration="V6")"));
    // The step from 2 to 3 was recorded before the failure and stays.
    EXPECT_EQ(version(db), "3");
    // The draft table was created in the transaction that failed, so the rollback takes it away.
    EXPECT_THAT(select_sql(db, "SELECT name FROM sqlite_master WHERE name = 'topographies_new'"), IsEmpty());
    run_sql(db, "DELETE FROM topographies WHERE file_id IS NULL");
  }
  Database db = start();
  EXPECT_EQ(version(db), "14");
  EXPECT_THAT(select_sql(db, "SELECT id FROM topographies"), ElementsAre("t"));
}

TEST_F(Schema, ALaterVersionStays) {
  start();
  run_on_file("UPDATE _meta SET value = '15'");
  Database db = start();
  EXPECT_EQ(version(db), "15");
}

TEST_F(Schema, AFileThatIsNoDatabaseIsLeftAloneAndOnlyAnUnopenableOneFails) {
  const std::string garbage(4096, 'x');
  const fs::path file = folder.write("orvane.db", garbage);
  // Opening still succeeds; the statements are what fail, and the file keeps its bytes.
  Database db = start();
  EXPECT_ANY_THROW(run_sql(db, "CREATE TABLE t (c)"));
  EXPECT_EQ(read_file(file), garbage);

  // A regular file can't have anything below it, so no database can be opened there.
  EXPECT_THAT(open(file / "below a file").error(), testing::StartsWith("Impossible d'ouvrir la base SQLite"));
}

}  // namespace
}  // namespace veltra::database
