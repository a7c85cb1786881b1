#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "database/database.h"
#include "database/topographies.h"

// The fitting files that exist on this workstation alone.
namespace veltra::database {

// Such a file, and all that hangs on it, stays on the workstation.
inline bool is_local_file_id(std::string_view file_id) {
  return file_id.starts_with("local_");
}

struct LocalFileRow {
  std::string id;
  std::string wearer_id;
  std::optional<std::string> source_file_id;
  std::optional<std::string> kind;
  std::string created_at;
  std::string data;  // JSON text.
  std::optional<std::string> motif;
};

// {kind, createdAt, data}
using LocalFileRecord = Json;

// {id, sourceFileId, kind, createdAt, motif}
using LocalFileSummary = Json;

// The maps of a local file's sides, stored with its document: both, or neither.
using LocalMaps = std::span<const TopographyRow>;

// False for an id that is taken.
bool create_local_file(Database& db, const LocalFileRow& file, LocalMaps maps = {});

std::optional<LocalFileRecord> get_local_file(Database& db, std::string_view id);

// The wearer of a file, this workstation's or the platform's. Absent for a file that the cache does not
// hold, and after a failure.
std::optional<std::string> wearer_of_file(Database& db, std::string_view file_id);

// Newest first.
std::vector<LocalFileSummary> get_local_files(Database& db, std::string_view wearer_id);

// Replaces the JSON text, and the kind when one is given.
bool update_local_file(Database& db, std::string_view id, std::string_view data,
                       const std::optional<std::string>& kind, LocalMaps maps = {});

bool set_local_file_date(Database& db, std::string_view id, std::string_view created_at);
bool set_local_file_motif(Database& db, std::string_view id, const std::optional<std::string>& motif);

// Deletes the file with its notes, attachments, topographies and current-lens marks, and gives the
// paths of the attachments' copies. Absent when nothing was deleted.
std::optional<std::vector<std::string>> delete_local_file(Database& db, std::string_view id);

}  // namespace veltra::database
