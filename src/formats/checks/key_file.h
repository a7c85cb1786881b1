#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/checks/file_choice.h"
#include "formats/grid.h"

namespace veltra::formats {

// The patient record of a TMS export: a comma table whose first row names sections and whose second
// names fields. A key is "section-field". Lookups remember the keys that the platform would miss.
class KeyFile {
 public:
  struct Layout {
    std::string_view label;  // What warnings call the file.
    std::optional<std::size_t> unit_row;
    std::size_t value_row;
  };

  struct Entry {
    std::string value;
    std::string unit;
  };

  // Warns, and gives nothing, when the file is absent or holds no record.
  static std::optional<KeyFile> load(const OptionalFile& file, const Layout& layout, Warnings& warnings);

  // Null when absent, which is not remembered.
  const Entry* find(std::string_view key) const;

  std::optional<std::string> lookup_key(std::string_view key);
  std::optional<double> lookup_key_number(std::string_view key);
  void note_unreadable_key(std::string_view key);

  // One warning for all that was absent or unreadable, in the order of the lookups.
  void warn_of_missing_keys(Warnings& warnings) const;

 private:
  std::string_view label_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> missing_;
};

}  // namespace veltra::formats
