#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/result.h"

// A watched folder may hold anything under the name of an export, and a reader spends tens of bytes on
// each line and cell. These limits lie far above what instruments write, and keep one reading under
// 256 MiB. A file beyond them counts as unreadable.
namespace veltra::formats {

constexpr std::uintmax_t kMaxExportBytes = 16 << 20;

// A Tomey file holds its pictures too, of which nothing is decoded.
constexpr std::uintmax_t kMaxTomeyBytes = 128 << 20;

// Of cells in a table, or of tags in an XML document.
constexpr std::size_t kMaxSeparators = 1'000'000;

// The whole file. Fails with the system's reason, or with that of a file too large.
Result<std::string> read_file_within(const fs::path& file, std::uintmax_t max_bytes);

// Whether a decoded text may be cut into lines, and into cells at each byte of `separators`.
bool is_within_limits(std::string_view text, std::string_view separators);

}  // namespace veltra::formats
