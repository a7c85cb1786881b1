#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/text.h"
#include "sandbox/exports/read_back.h"
#include "support/temp_dir.h"

// For tests: valid exports, and the harm that can be done to them. A file is designated by a part of its
// name.
namespace veltra::formats {

using sandbox::Format;
using Export = std::vector<sandbox::ExportFile>;
using Edit = std::function<void(Export&)>;
using Texts = std::vector<std::string>;

// A file with this content is listed but cannot be read.
constexpr std::string_view kVanished = "vanished";

inline sandbox::ExportFile& file_of(Export& files, std::string_view part) {
  const auto file = std::ranges::find_if(files, [&](const auto& each) { return each.name.contains(part); });
  if (file == files.end()) throw std::invalid_argument(fmt::format("no file is named {}", part));
  return *file;
}

inline Edit drop(std::string part) {
  return [=](Export& files) { files.erase(files.begin() + (&file_of(files, part) - files.data())); };
}

inline Edit add(std::string name, std::string bytes = "") {
  return [=](Export& files) { files.push_back({name, bytes}); };
}

inline Edit rename(std::string part, std::string name) {
  return [=](Export& files) { file_of(files, part).name = name; };
}

inline Edit rewrite(std::string part, std::string bytes) {
  return [=](Export& files) { file_of(files, part).bytes = bytes; };
}

inline Edit vanish(std::string part) {
  return rewrite(std::move(part), std::string(kVanished));
}

inline Edit append(std::string part, std::string bytes) {
  return [=](Export& files) { file_of(files, part).bytes += bytes; };
}

// The first occurrence, which must exist.
inline Edit change(std::string part, std::string from, std::string to) {
  return [=](Export& files) {
    std::string& bytes = file_of(files, part).bytes;
    bytes.replace(bytes.find(from), from.size(), to);
  };
}

inline std::string repeat(std::string_view text, int times) {
  std::string repeated;
  while (times-- > 0) repeated += text;
  return repeated;
}

// The coarse export of a left eye, unless another exam is given.
inline Result<sandbox::ReadBack> read_edited(Format format, const std::vector<Edit>& edits,
                                             const sandbox::Exam& exam = {
                                                 .cornea = {.side = Side::Left, .axis = 30},
                                                 .coarse = true}) {
  Export files = export_files(format, exam);
  for (const Edit& edit : edits) edit(files);
  const TempDir folder;
  const auto paths = write_export(folder.path(), files);
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (files[index].bytes == kVanished) fs::remove(paths[index]);
  }
  return read_back(format, paths);
}

struct Damage {
  std::vector<Edit> edits;
  Texts expected;  // The warnings, or the one failure after a "!".
};

inline void expect_texts(Format format, const std::vector<Damage>& damages, bool coarse = true) {
  for (const Damage& damage : damages) {
    const auto read =
        read_edited(format, damage.edits, {.cornea = {.side = Side::Left, .axis = 30}, .coarse = coarse});
    EXPECT_EQ(read ? read->grid.warnings : Texts{"!" + read.error()}, damage.expected)
        << "case " << &damage - damages.data();
  }
}

}  // namespace veltra::formats
