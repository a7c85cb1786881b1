#include "formats/limits.h"

#include <system_error>

namespace veltra::formats {
namespace {

constexpr std::size_t kMaxLines = 400'000;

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

Result<std::string> read_file_within(const fs::path& file, std::uintmax_t max_bytes) {
  auto bytes = read_file(file, max_bytes + 1);
  if (bytes && bytes->size() > max_bytes) return fail(make_error_code(std::errc::file_too_large).message());
  return bytes;
}

bool is_within_limits(std::string_view text, std::string_view separators) {
  return text.size() <= kMaxExportBytes && holds_at_most(text, "\n", kMaxLines) &&
         holds_at_most(text, "\r", kMaxLines) && holds_at_most(text, separators, kMaxSeparators);
}

}  // namespace veltra::formats
