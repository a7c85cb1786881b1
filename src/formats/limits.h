#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/files.h"

// A watched folder may hold anything under the name of an export, and a reader spends tens of bytes on
// each line and cell. Each reader takes in what the largest export of its instrument may hold, with room
// for long numbers, and so that one reading stays under 256 MiB. A file beyond that is too large, which
// is not the same as unreadable.
namespace veltra::formats {

struct ExportLimits {
  std::uintmax_t bytes;
  std::size_t lines;
  std::size_t cells;  // Counted at each byte where the reader cuts a cell, or at each tag of XML.
};

// Far above what the instruments whose exports announce no size ever write.
constexpr ExportLimits kExportLimits{.bytes = 16 << 20, .lines = 400'000, .cells = 1'000'000};

// A CASIA2 export holds up to 1024 meridian lines of 2000 points in each of its three sections. A number
// and its separator take some 5 bytes, of which 12 are allowed (so that even bytes decoded as Latin-1,
// two for one, are held with their file under 256 MiB), and its header as many cells as another export.
constexpr std::size_t kCasia2Cells = 3 * 1024 * 2000;
constexpr ExportLimits kCasia2Limits{
    .bytes = 12 * kCasia2Cells, .lines = kExportLimits.lines, .cells = kCasia2Cells + kExportLimits.cells};

// A Tomey file holds its pictures too, of which nothing is decoded.
constexpr std::uintmax_t kMaxTomeyBytes = 128 << 20;

enum class ReadFailure {
  Unreadable,
  TooLarge,
};

struct FileError {
  ReadFailure failure;
  std::string reason;  // The system's, for a file that could not be read.
};

// The whole file, when it holds at most `max_bytes`.
std::expected<std::string, FileError> read_file_within(const fs::path& file, std::uintmax_t max_bytes);

// Whether a decoded text may be cut into lines, and into cells at each byte of `separators`.
bool is_within_limits(std::string_view text, std::string_view separators,
                      const ExportLimits& limits = kExportLimits);

}  // namespace veltra::formats
