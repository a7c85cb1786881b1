#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

// Nothing here throws. A failure carries the system's reason, never the path: a path may hold a
// wearer's name.
namespace veltra {

namespace fs = std::filesystem;

// Paths are UTF-8 at the edges. What is not valid Unicode comes out as U+FFFD.
fs::path to_path(std::string_view utf8);
std::string to_utf8(const fs::path& path);

// Both follow links, and are false for what cannot be reached.
bool is_folder(const fs::path& path);
bool is_file(const fs::path& path);

// With every missing parent.
Result<> create_folders(const fs::path& folder);

// The content of a regular file, or its first `max_bytes`.
Result<std::string> read_file(const fs::path& file, std::uintmax_t max_bytes = UINTMAX_MAX);

// Creates or overwrites a file. A failed write leaves no file.
Result<> write_file(const fs::path& file, std::string_view bytes);

// Writes beside the file and renames, so that a cut write leaves the former content.
Result<> replace_file(const fs::path& file, std::string_view bytes);

// Whether `path` is `folder` or lies below it, component by component. Both must be canonical.
bool is_within(const fs::path& path, const fs::path& folder);

// The canonical form of `path`, when it exists and lies inside `folder` once links and ".." are resolved.
std::optional<fs::path> canonical_within(const fs::path& path, const fs::path& folder);

// The reason for the latest failure of a stream or of a C call on this thread.
std::string last_system_error();

}  // namespace veltra
