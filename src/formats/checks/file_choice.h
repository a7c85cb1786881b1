#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "formats/text.h"

// How a check picks among the files of an exam. The files must already be sorted.
namespace veltra::formats {

using OptionalFile = std::optional<fs::path>;
using NameTest = std::function<bool(const std::string& name)>;

inline NameTest name_holds(std::string_view text) {
  return [text](const std::string& name) { return name.contains(text); };
}

// `text` is given in lower case.
inline NameTest name_holds_any_case(std::string_view text) {
  return [text](const std::string& name) { return to_lower(name).contains(text); };
}

inline OptionalFile first_file_named(Files files, const NameTest& test) {
  const auto found = std::ranges::find_if(files, test, file_name);
  return found == files.end() ? std::nullopt : OptionalFile(*found);
}

// Whatever its ASCII case.
inline OptionalFile first_file_with_extension(Files files, std::string_view extension) {
  return first_file_named(files, [&](const std::string& name) {
    return equals_ignoring_ascii_case(file_extension(to_path(name)), extension);
  });
}

// One slot for each test. Each file fills the first empty slot whose test its name passes.
inline std::vector<OptionalFile> fill_slots(Files files, const std::vector<NameTest>& tests) {
  std::vector<OptionalFile> slots(tests.size());
  for (const fs::path& file : files) {
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      if (slots[slot] || !tests[slot](file_name(file))) continue;
      slots[slot] = file;
      break;
    }
  }
  return slots;
}

}  // namespace veltra::formats
