/*
 * Keeps the local fitting files: a JSON document in a row, with maps, notes, attachments and lens
 * marks in other tables tied to it by file id. Creating and updating go through one helper that
 * writes the row and its maps in a single transaction. Deleting clears the related tables in one
 * transaction too, and hands the attachment paths to the caller, as the copies on disk are not
 * touched here.
 */
#include "database/local_files.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

constexpr Field kRecordFields[] = {
    {"kind", "kind", As::TextOrNull},
    {"createdAt", "created_at", As::Text},
    {"data", "data", As::JsonOrNull},
};

// Leaves out the data column, so that listing a wearer's files does not load their documents.
constexpr Field kSummaryFields[] = {
    {"id", "id", As::Text},
    {"sourceFileId", "source_file_id", As::TextOrNull},
    {"kind", "kind", As::TextOrNull},
    {"createdAt", "created_at", As::Text},
    {"motif", "motif", As::TextOrNull},
};

// Three outcomes: an error, no value when no such file exists, and a list, empty for a file
// without attachments.
Result<std::optional<std::vector<std::string>>> delete_with_its_rows(Database& db, std::string_view id) {
  Connection connection(db);
  ASSIGN_OR_RETURN(Transaction transaction, connection.begin());
  ASSIGN_OR_RETURN(const int deleted, connection.execute("DELETE FROM local_file WHERE id = ?1", {id}));
  if (deleted == 0) return std::nullopt;

  // Must come before the loop, which deletes the rows that hold these paths.
  ASSIGN_OR_RETURN(auto paths,
                   connection.select_texts("SELECT file_path FROM attachments WHERE file_id = ?1", {id}));
  // A table name cannot be a bound parameter, so it is formatted into the SQL; the names come from
  // this fixed list alone, and the id stays bound.
  for (const char* table : {"notes", "attachments", "current_lens", "topographies"}) {
    RETURN_IF_ERROR(connection.execute(fmt::format("DELETE FROM {} WHERE file_id = ?1", table), {id}));
  }
  RETURN_IF_ERROR(transaction.commit());
  return paths;
}

// Writes the document, then the maps, in one transaction: a map refused undoes the document.
template <class WriteDocument>
bool with_maps(Database& db, LocalMaps maps, std::string_view id, WriteDocument write_document) {
  Connection connection(db);
  Result<Transaction> transaction = connection.begin();
  // The transaction must be open before the document is written, or a refused map could no longer
  // undo it. When the begin fails, the document is not attempted.
  if (!succeeded(transaction, {"local_file maps: begin", {{"id", id}}}) || !write_document()) return false;
  for (const TopographyRow& map : maps) {
    if (!upsert_topography(db, map)) return false;
  }
  return succeeded(transaction->commit(), {"local_file maps: commit", {{"id", id}}});
}

}  // namespace

bool create_local_file(Database& db, const LocalFileRow& file, LocalMaps maps) {
  return with_maps(db, maps, file.id, [&] {
    return write(
        db, {"create_local_file echec"}, R"(
        INSERT INTO local_file (id, wearer_id, source_file_id, kind, created_at, data, motif)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))",
        {file.id, file.wearer_id, file.source_file_id, file.kind, file.created_at, file.data, file.motif});
  });
}

std::optional<LocalFileRecord> get_local_file(Database& db, std::string_view id) {
  return query_row(db, select_fields(kRecordFields, "FROM local_file WHERE id = ?1"), {id},
                   [](const Row& row) { return read_record(row, kRecordFields); });
}

// The id may belong to either table, so both are searched in one query; having no row is an
// ordinary answer and is not logged.
std::optional<std::string> wearer_of_file(Database& db, std::string_view file_id) {
  const auto wearers = Connection(db).select_texts(R"(
      SELECT wearer_id FROM files WHERE id = ?1
      UNION ALL SELECT wearer_id FROM local_file WHERE id = ?1)",
                                                   {file_id});
  if (!succeeded(wearers, {"wearer_of_file echec", {{"id", file_id}}}) || wearers->empty()) {
    return std::nullopt;
  }
  return wearers->front();
}

std::vector<LocalFileSummary> get_local_files(Database& db, std::string_view wearer_id) {
  return query_records(db, "get_local_files", kSummaryFields,
                       "FROM local_file WHERE wearer_id = ?1 ORDER BY created_at DESC", {wearer_id});
}

bool update_local_file(Database& db, std::string_view id, std::string_view data,
                       const std::optional<std::string>& kind, LocalMaps maps) {
  // For an id that does not exist, change_row gives false, so no map is written and nothing is
  // committed. A kind without a value binds as NULL, and COALESCE then keeps the stored one.
  return with_maps(db, maps, id, [&] {
    return change_row(db, {"update_local_file echec", {{"id", id}}},
                      "UPDATE local_file SET data = ?2, kind = COALESCE(?3, kind) WHERE id = ?1",
                      {id, data, kind});
  });
}

bool set_local_file_date(Database& db, std::string_view id, std::string_view created_at) {
  return change_row(db, {"set_local_file_date echec", {{"id", id}}},
                    "UPDATE local_file SET created_at = ?2 WHERE id = ?1", {id, created_at});
}

bool set_local_file_motif(Database& db, std::string_view id, const std::optional<std::string>& motif) {
  return change_row(db, {"set_local_file_motif echec", {{"id", id}}},
                    "UPDATE local_file SET motif = ?2 WHERE id = ?1", {id, motif});
}

// Folds the three outcomes into two: a failure is logged and becomes absent, like a file not
// found. An empty list still means that the file was deleted.
std::optional<std::vector<std::string>> delete_local_file(Database& db, std::string_view id) {
  const auto paths = delete_with_its_rows(db, id);
  return succeeded(paths, {"delete_local_file echec", {{"id", id}}}) ? *paths : std::nullopt;
}

}  // namespace veltra::database
