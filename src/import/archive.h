#pragma once

#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/clock.h"
#include "base/files.h"

namespace veltra {

// Renames a file, which the system refuses from one volume to another.
using Rename = std::error_code (*)(const fs::path& from, const fs::path& to);
std::error_code system_rename(const fs::path& from, const fs::path& to);

// Moves an exam's files into a new dated folder of the archive, where scans do not look. Nothing is
// ever overwritten, and a file that cannot be moved stays where it is. Gives what went wrong, in French.
std::vector<std::string> archive_files(std::span<const fs::path> files, const fs::path& archive_dir,
                                       std::string_view exam_name, Instant now,
                                       Rename rename = system_rename);

}  // namespace veltra
