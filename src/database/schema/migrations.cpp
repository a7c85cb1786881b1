/*
 * Brings a cache of any earlier version up to the current schema. upgrade_schema reads the version
 * stored in _meta, creates the first tables if there is none, then runs the newer migrations in
 * table order and records each version once its migration has succeeded. A failure stops the
 * sequence, so the next run takes it up again from the last version recorded.
 */
#include "database/schema/migrations.h"

#include <utility>

#include "database/schema/tables.h"
#include "database/sql/operation.h"

namespace veltra::database {
namespace {

Result<> migrate_v3(Connection& connection) {
  kLog.info("Migration V3: reprise files.account_id");
  // Rows that already have an account are left alone. A file whose wearer has none, or is not
  // found, gets an empty text instead of null.
  return connection.execute_script(R"(
      UPDATE files
      SET account_id = COALESCE((SELECT account_id FROM wearers WHERE wearers.id = files.wearer_id), '')
      WHERE account_id = '' OR account_id IS NULL)");
}

Result<> migrate_v6(Connection& connection) {
  kLog.info("Migration V6: topographies sans FK");
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  RETURN_IF_ERROR(rebuild_topographies(connection));
  return transaction.commit();
}

Result<> migrate_v13(Connection& connection) {
  kLog.info("Migration V13: notes et attachments sans FK");
  // One transaction covers both tables: if the attachments fail, the rebuilt notes are not
  // committed either.
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  RETURN_IF_ERROR(rebuild_notes(connection));
  RETURN_IF_ERROR(rebuild_attachments(connection));
  return transaction.commit();
}

// The photos of a local follow-up move to the album of the file that it follows.
Result<> migrate_v14(Connection& connection) {
  kLog.info("Migration V14: photos des suivis dans l'album du dossier");
  // The update below reads and writes this column, so it has to exist first.
  if (!add_column_if_missing(connection, "attachments", "followup_id", "TEXT")) {
    return fail("colonne attachments.followup_id absente");
  }
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  // The origin of the photo's side comes first, then the source file. With topoSources {"OD":
  // "g"}, an OD photo goes to g and an OG one to source_file_id. json_valid keeps damaged data
  // from failing the whole statement. Moved photos have a followup_id, so a second run skips them;
  // those without a target stay put.
  ASSIGN_OR_RETURN(const int moved, connection.execute(R"(
      WITH target AS (
        SELECT a.id, COALESCE(
            CASE WHEN json_valid(l.data) THEN json_extract(l.data, '$.topoSources.' || a.side) END,
            l.source_file_id) AS dossier
        FROM attachments a JOIN local_file l ON l.id = a.file_id
        WHERE a.followup_id IS NULL
          AND (l.kind IS NULL OR l.kind IN ('control', 'optimisation', 'renewal')))
      UPDATE attachments SET followup_id = file_id, file_id = target.dossier
      FROM target WHERE target.id = attachments.id AND target.dossier <> '')"));
  RETURN_IF_ERROR(transaction.commit());
  kLog.info("Photos des suivis rattachées à leur dossier", {{"moved", moved}});
  return {};
}

// An unreadable version counts as 0, so every migration must be harmless on a cache that has had it.
struct Migration {
  std::string_view name;
  int version;
  Result<> (*run)(Connection&);
};

// Keep versions ascending: the last entry sets the current version, and the loop records each one
// as it goes.
constexpr Migration kMigrations[] = {
    {"V3", 3, migrate_v3},
    {"V6", 6, migrate_v6},
    {"V13", 13, migrate_v13},
    {"V14", 14, migrate_v14},
};

constexpr int kCurrentVersion = std::end(kMigrations)[-1].version;

int schema_version(Connection& connection) {
  const auto stored =
      connection.select_integer("SELECT CAST(value AS INTEGER) FROM _meta WHERE key = 'schema_version'");
  // A missing row or a number too large for an int gives 0. Text that is not a number also becomes
  // 0 through the cast.
  return stored && std::in_range<std::int32_t>(*stored) ? static_cast<int>(*stored) : 0;
}

void set_schema_version(Connection& connection, int version) {
  const auto stored = connection.execute(
      "INSERT INTO _meta (key, value) VALUES ('schema_version', ?1) ON CONFLICT(key) DO UPDATE SET value = "
      "?1",
      {std::to_string(version)});
  // A failure is logged and the upgrade goes on; the migration may then run again next time.
  succeeded(stored, {"Ecriture schema_version impossible", {{"version", version}}});
}

}  // namespace

void upgrade_schema(Connection& connection) {
  const Result<> meta = connection.execute_script(
      "CREATE TABLE IF NOT EXISTS _meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  if (!succeeded(meta, {"Creation table _meta impossible, migrations ignorees"})) return;

  const int version = schema_version(connection);
  kLog.info("Schema version check", {{"current", version}, {"target", kCurrentVersion}});
  if (version < 1) {
    kLog.info("Migration V1: creation tables initiales");
    if (!succeeded(create_initial_tables(connection), {"Migration V1 echouee"})) return;
    set_schema_version(connection, 1);
  }

  ensure_schema(connection);
  for (const Migration& migration : kMigrations) {
    // From version 6, for example, V3 and V6 are skipped, then V13 and V14 run. A new cache starts
    // at 0 and runs them all.
    if (migration.version <= version) continue;
    const Complaint complaint{"Migration echouee, schema_version inchangee", {{"migration", migration.name}}};
    if (!succeeded(migration.run(connection), complaint)) return;
    set_schema_version(connection, migration.version);
  }
  // Run again because migrations may have rebuilt tables since the first call; an up-to-date cache
  // needs just that one.
  if (version < kCurrentVersion) ensure_schema(connection);
}

}  // namespace veltra::database
