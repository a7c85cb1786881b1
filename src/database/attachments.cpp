#include "database/attachments.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

constexpr Field kFieldsWithSide[] = {
    {"side", "side", As::Text},
    {"id", "id", As::Text},
    {"filename", "filename", As::Text},
    {"filePath", "file_path", As::Text},
    {"fileType", "file_type", As::Text},
    {"fileSize", "file_size", As::Integer},
    {"label", "label", As::Text},
    {"createdAt", "created_at", As::Text},
    {"followupId", "followup_id", As::TextOrNull},
};

constexpr Fields kFieldsWithoutSide = Fields(kFieldsWithSide).subspan(1);

}  // namespace

bool add_attachment(Database& db, const AttachmentRow& attachment) {
  const auto& [id, file_id, followup_id, side, filename, file_path, file_type, file_size, label] = attachment;
  return write(
      db, {"add_attachment: echec ecriture", {{"attachment_id", id}}}, R"(
      INSERT INTO attachments
        (id, file_id, followup_id, side, filename, file_path, file_type, file_size, label, created_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, datetime('now')))",
      {id, file_id, followup_id, side_label(side), filename, file_path, file_type, file_size, label});
}

std::vector<AttachmentRecord> get_attachments(Database& db, std::string_view file_id, Side side) {
  return query_records(
      db, "get_attachments", kFieldsWithoutSide,
      "FROM attachments WHERE file_id = ?1 AND side = ?2 ORDER BY created_at DESC, rowid DESC",
      {file_id, side_label(side)});
}

std::vector<AttachmentRecord> get_all_attachments_for_file(Database& db, std::string_view file_id) {
  return query_records(db, "get_all_attachments_for_file", kFieldsWithSide,
                       "FROM attachments WHERE file_id = ?1 ORDER BY side, created_at DESC, rowid DESC",
                       {file_id});
}

Result<std::vector<std::string>> get_all_attachment_paths(Database& db) {
  auto paths = Connection(db).select_texts("SELECT file_path FROM attachments");
  if (!succeeded(paths, {"get_all_attachment_paths: echec lecture"})) return fail(paths.error());
  return paths;
}

bool update_attachment_label(Database& db, std::string_view id, std::string_view label) {
  return write(db, {"update_attachment_label: echec ecriture", {{"attachment_id", id}}},
               "UPDATE attachments SET label = ?2 WHERE id = ?1", {id, label});
}

Result<std::optional<std::string>> delete_attachment(Database& db, std::string_view id) {
  const auto paths =
      Connection(db).select_texts("DELETE FROM attachments WHERE id = ?1 RETURNING file_path", {id});
  if (!succeeded(paths, {"delete_attachment: echec suppression", {{"attachment_id", id}}})) {
    return fail(paths.error());
  }
  if (paths->empty()) return std::nullopt;
  return paths->front();
}

}  // namespace veltra::database
