#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/side.h"
#include "database/database.h"

// The register of attached files. The copies on disk are the caller's business.
namespace veltra::database {

struct AttachmentRow {
  std::string id;
  std::string file_id;
  std::optional<std::string> followup_id;
  Side side;
  std::string filename;   // The name shown.
  std::string file_path;  // Of the stored copy.
  std::string file_type;
  std::int64_t file_size = 0;
  std::string label;
};

// {id, filename, filePath, fileType, fileSize, label, createdAt, followupId}
using AttachmentRecord = Json;

bool add_attachment(Database& db, const AttachmentRow& attachment);

// Newest first.
std::vector<AttachmentRecord> get_attachments(Database& db, std::string_view file_id, Side side);

// Right eye first, then newest first. Each record also has its `side`.
std::vector<AttachmentRecord> get_all_attachments_for_file(Database& db, std::string_view file_id);

// The paths of all stored copies. Fails when the cache cannot be read.
Result<std::vector<std::string>> get_all_attachment_paths(Database& db);

// False only when the write failed: an unknown id is no failure.
bool update_attachment_label(Database& db, std::string_view id, std::string_view label);

// The path of the copy, or nothing for an unknown id. After a failure the row is still there.
Result<std::optional<std::string>> delete_attachment(Database& db, std::string_view id);

}  // namespace veltra::database
