/*
 * Turns a comma table into a map and answers lookups by "section-field". KeyFile::load checks that
 * the rows named by the layout exist before build_key_map indexes them. Failed lookups gather in
 * missing_, so warn_of_missing_keys belongs after the last lookup.
 */
#include "formats/checks/key_file.h"

#include <algorithm>

#include "base/text.h"

namespace veltra::formats {
namespace {

// The file may list years of exams, and only its first record is read.
constexpr std::size_t kHeadCharacters = 100'000;

// No key that is looked up comes near this. A section is repeated in the key of each of its columns.
constexpr std::size_t kLongestSection = 200;

// A section covers its column and the following ones, up to the next section.
auto build_key_map(const Rows& rows, const KeyFile::Layout& layout) {
  const auto& sections = rows[0];
  const auto& fields = rows[1];
  const auto& values = rows[layout.value_row];
  // Without a unit row the value row stands in, which keeps the width limit below unchanged.
  const auto& units = rows[layout.unit_row.value_or(layout.value_row)];

  std::map<std::string, KeyFile::Entry, std::less<>> entries;
  std::string_view section;
  for (std::size_t column = 0;
       column < std::min({sections.size(), fields.size(), values.size(), units.size()}); ++column) {
    // Sections "A,,B" over fields "x,y,z" give the keys A-x, A-y and B-z.
    if (!sections[column].empty()) section = sections[column];
    if (section.size() > kLongestSection) continue;
    // When a key comes twice, the later column replaces the earlier one.
    entries[fmt::format("{}-{}", section, fields[column])] = {values[column],
                                                              layout.unit_row ? units[column] : ""};
  }
  return entries;
}

}  // namespace

std::optional<KeyFile> KeyFile::load(const OptionalFile& file, const Layout& layout, Warnings& warnings) {
  if (!file) {
    warnings.push_back(fmt::format(
        "Fichier {} absent : Orvane refusera l'import de cette topographie (données patient manquantes).",
        layout.label));
    return std::nullopt;
  }
  // A file that cannot be read becomes empty text and ends in the warning for an unreadable file
  // below.
  const std::string text = read_export_text(*file).value_or("");
  const Rows rows = split_rows(take_chars(text, kHeadCharacters), ',');
  // With no unit row, the 1 still demands the two heading rows, even if the value row is 0.
  if (rows.size() <= std::max(layout.value_row, layout.unit_row.value_or(1)) || rows[0].empty()) {
    warnings.push_back(fmt::format(
        "Fichier {} illisible : Orvane refusera l'import (données patient manquantes).", layout.label));
    return std::nullopt;
  }
  KeyFile keys;
  // This is a view, so the text of the label must outlive the KeyFile.
  keys.label_ = layout.label;
  keys.entries_ = build_key_map(rows, layout);
  return keys;
}

const KeyFile::Entry* KeyFile::find(std::string_view key) const {
  const auto entry = entries_.find(key);
  return entry == entries_.end() ? nullptr : &entry->second;
}

std::optional<std::string> KeyFile::lookup_key(std::string_view key) {
  if (const Entry* entry = find(key)) return entry->value;
  missing_.emplace_back(after_last(key, '-'));
  return std::nullopt;
}

std::optional<double> KeyFile::lookup_key_number(std::string_view key) {
  const auto text = lookup_key(key);
  const auto number = text ? parse_decimal(*text) : std::nullopt;
  // An absent key was already noted by lookup_key; testing the text keeps it from being noted
  // twice.
  if (text && !number) note_unreadable_key(key);
  return number;
}

void KeyFile::note_unreadable_key(std::string_view key) {
  missing_.push_back(fmt::format("{} illisible", after_last(key, '-')));
}

void KeyFile::warn_of_missing_keys(Warnings& warnings) const {
  if (missing_.empty()) return;
  warnings.push_back(
      fmt::format("{} incomplet ({}) : Orvane refusera l'import.", label_, join(missing_, ", ")));
}

}  // namespace veltra::formats
