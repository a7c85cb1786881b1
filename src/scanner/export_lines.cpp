/*
 * Cuts a text export into trimmed lines that are views into one kept string, and looks values up
 * by their prefix.
 */
#include "scanner/export_lines.h"

#include <ranges>

#include "base/text.h"
#include "formats/text.h"

namespace veltra {

ExportLines::ExportLines(const fs::path& file, std::size_t limit, const formats::ExportLimits& limits) {
  auto text = formats::read_export_text(file, "", limits);
  if (!text) return;

  // The text is stored before it is cut, since the lines point into it.
  std::string_view rest = text_.emplace(*std::move(text));
  while (!rest.empty() && lines_.size() < limit) {
    const std::size_t end = rest.find('\n');
    lines_.push_back(trim(rest.substr(0, end)));
    // A last line without a newline is kept, and a final newline adds no empty line.
    rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
  }
}

std::optional<std::string_view> ExportLines::last_value(std::string_view prefix) const {
  for (const std::string_view line : lines_ | std::views::reverse) {
    if (const auto value = value_after(line, prefix)) return value;
  }
  return std::nullopt;
}

std::optional<std::string_view> value_after(std::string_view line, std::string_view prefix) {
  if (!line.starts_with(prefix)) return std::nullopt;
  return trim(line.substr(prefix.size()));
}

}  // namespace veltra
