/*
 * Bounds an export twice: in bytes as it is read from disk, then in lines and cells once it is
 * decoded, before it is cut.
 */
#include "formats/limits.h"

namespace veltra::formats {
namespace {

// A text that is no longer than the limit is not looked at.
bool holds_at_most(std::string_view text, std::string_view bytes, std::size_t limit) {
  if (text.size() <= limit) return true;
  std::size_t count = 0;
  for (const char byte : bytes) {
    for (std::size_t at = text.find(byte); at != text.npos; at = text.find(byte, at + 1)) {
      if (++count > limit) return false;
    }
  }
  return true;
}

}  // namespace

std::expected<std::string, FileError> read_file_within(const fs::path& file, std::uintmax_t max_bytes) {
  // Asks for one byte too many, since a longer file cut at exactly max_bytes would look like one
  // that fits.
  auto bytes = read_file(file, max_bytes + 1);
  if (!bytes) return std::unexpected(FileError{ReadFailure::Unreadable, std::move(bytes).error()});
  if (bytes->size() > max_bytes) return std::unexpected(FileError{ReadFailure::TooLarge, ""});
  return *std::move(bytes);
}

bool is_within_limits(std::string_view text, std::string_view separators, const ExportLimits& limits) {
  // The two line ends are counted apart, so that "\r\n" does not count as two lines.
  return text.size() <= limits.bytes && holds_at_most(text, "\n", limits.lines) &&
         holds_at_most(text, "\r", limits.lines) && holds_at_most(text, separators, limits.cells);
}

}  // namespace veltra::formats
