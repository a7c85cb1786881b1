/*
 * Brings the cached notes of one file in line with the platform's list. The rows that have an
 * address are read first, then each listed note is inserted or updated and its row id collected,
 * and last the rows with nothing to send whose id was not collected are deleted. Everything runs
 * in one transaction: a step that fails returns false before the commit, so a half-written merge
 * does not stay in the cache.
 */
#include <map>
#include <set>

#include "database/notes.h"
#include "database/sql/operation.h"

namespace veltra::database {
namespace {

struct KnownNote {
  std::int64_t id;
  bool is_protected;  // Local, or with a pending change.
};

using KnownNotes = std::map<std::string, KnownNote>;  // By platform address.
using NoteIds = std::set<std::int64_t>;

Result<KnownNotes> read_known_notes(Connection& connection, std::string_view file_id) {
  ASSIGN_OR_RETURN(Statement query, connection.prepare(R"(
      SELECT id, remote_href, sync_op IS NOT NULL OR local = 1 FROM notes
      WHERE file_id = ?1 AND remote_href IS NOT NULL)"));
  KnownNotes known;
  RETURN_IF_ERROR(query.for_each_row({file_id}, [&](const Row& row) {
    // Rows that share an address collapse to the last one read. The earlier one then counts as
    // unlisted and goes, unless it is protected.
    if (const auto href = row.text(1)) known[*href] = {row.integer(0).value_or(0), row.integer(2) == 1};
  }));
  return known;
}

// Gives the ids of the rows that stand for the listed notes.
Result<NoteIds> write_listed_notes(Connection& connection, std::string_view file_id,
                                   std::span<const PlatformNote> notes, const KnownNotes& known) {
  NoteIds listed;
  for (const auto& [href, content, author, created_at, from_tavrelis, author_href, is_public] : notes) {
    // A note without an address matches no row, so it is inserted anew at each merge. Its earlier
    // copy, missing from the listed ids, is deleted at the end, which leaves one copy.
    const auto match = href ? known.find(*href) : known.end();
    if (match == known.end()) {
      RETURN_IF_ERROR(connection.execute(
          R"(
          INSERT INTO notes (file_id, content, author, created_at, from_tavrelis, author_href, is_public, remote_href)
          VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))",
          {file_id, content, author, created_at, from_tavrelis, author_href, is_public, href}));
      listed.insert(connection.last_insert_id());
      continue;
    }
    const auto [id, is_protected] = match->second;
    listed.insert(id);
    // The platform's text must not overwrite an edit still to be sent.
    if (is_protected) continue;
    RETURN_IF_ERROR(
        connection.execute(R"(
        UPDATE notes
        SET content = ?2, author = ?3, created_at = ?4, from_tavrelis = ?5, author_href = ?6, is_public = ?7
        WHERE id = ?1)",
                           {id, content, author, created_at, from_tavrelis, author_href, is_public}));
  }
  return listed;
}

// The platform's notes that have nothing to send.
Result<std::vector<std::int64_t>> read_clean_notes(Connection& connection, std::string_view file_id) {
  // Run after the writes, this also returns the rows just inserted; their ids are among the listed
  // ones, which spares them.
  return connection.select("SELECT id FROM notes WHERE file_id = ?1 AND local = 0 AND sync_op IS NULL",
                           {file_id}, [](const Row& row) { return row.integer(0).value_or(0); });
}

Result<> delete_unlisted(Connection& connection, const std::vector<std::int64_t>& clean,
                         const NoteIds& listed) {
  for (const std::int64_t id : clean) {
    // An empty platform list leaves no listed id, so every clean note of the file is deleted.
    if (!listed.contains(id)) RETURN_IF_ERROR(connection.execute("DELETE FROM notes WHERE id = ?1", {id}));
  }
  return {};
}

}  // namespace

bool upsert_notes(Database& db, std::string_view file_id, std::span<const PlatformNote> notes) {
  const auto passed = [&](const auto& result, std::string_view step) {
    return succeeded(result, {fmt::format("upsert_notes: {}", step), {{"file_id", file_id}}});
  };

  Connection connection(db);
  Result<Transaction> transaction = connection.begin();
  if (!passed(transaction, "ouverture transaction")) return false;
  const auto known = read_known_notes(connection, file_id);
  if (!passed(known, "lecture des notes connues")) return false;
  const auto listed = write_listed_notes(connection, file_id, notes, *known);
  if (!passed(listed, "echec ecriture")) return false;
  const auto clean = read_clean_notes(connection, file_id);
  if (!passed(clean, "lecture du cache")) return false;
  if (!passed(delete_unlisted(connection, *clean, *listed), "echec suppression")) return false;
  return passed(transaction->commit(), "echec commit");
}

}  // namespace veltra::database
