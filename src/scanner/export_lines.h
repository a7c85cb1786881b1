#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "formats/limits.h"

namespace veltra {

// The first lines of a text export, each trimmed. A file that cannot be read, or is beyond the limits of
// its reader, has none.
class ExportLines {
 public:
  explicit ExportLines(const fs::path& file, std::size_t limit = std::numeric_limits<std::size_t>::max(),
                       const formats::ExportLimits& limits = formats::kExportLimits);
  ExportLines(const ExportLines&) = delete;
  ExportLines& operator=(const ExportLines&) = delete;

  bool is_readable() const { return text_.has_value(); }
  std::size_t size() const { return lines_.size(); }
  std::string_view operator[](std::size_t index) const { return lines_[index]; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

  // What follows `prefix` on the last line that starts with it, trimmed.
  std::optional<std::string_view> last_value(std::string_view prefix) const;

 private:
  std::optional<std::string> text_;
  std::vector<std::string_view> lines_;
};

// What follows `prefix`, trimmed, when the line starts with it.
std::optional<std::string_view> value_after(std::string_view line, std::string_view prefix);

}  // namespace veltra
