#pragma once

#include <span>
#include <vector>

#include "scanner/scanned_group.h"

// A scan only reads, keeps nothing, and gives the same answer for the same tree. Any thread.
namespace veltra {

struct ScanResult {
  bool success = false;              // False when the path is not a folder.
  std::vector<ScannedGroup> groups;  // One for each id, in the byte order of the ids.
  std::size_t total_files = 0;       // Those looked at, exports or not.
};

ScanResult scan_topography_folder(const fs::path& folder);

// The exams of each folder in turn.
std::vector<ScannedGroup> scan_watched_folders(std::span<const fs::path> folders);

}  // namespace veltra
