/*
 * Feeds one string to a reader that expects the files of an export. seed() joins the files of a
 * valid export with a separator; find_fault() takes such a string apart again, writes the pieces
 * to a folder, reads them back and checks the result, including the text of an error.
 */
#include "fuzz/target.h"

#include <algorithm>
#include <stdexcept>

#include "base/text.h"
#include "formats/native.h"

namespace veltra::fuzz {
namespace {

using sandbox::Format;

constexpr std::string_view kSeparator = "\n--next--\n";

Format format_named(std::string_view name) {
  for (const Format format : sandbox::readable_formats()) {
    if (name_of(format) == name) return format;
  }
  throw std::invalid_argument(fmt::format("no reader is named {}", name));
}

// Every text that a reading hands to the pages.
std::vector<std::string> texts_read(Format format, const fs::path& file,
                                    const Result<sandbox::ReadBack>& read) {
  std::vector<std::string> texts = read ? read->grid.warnings : std::vector{read.error()};
  if (read) {
    const formats::TopoGrid& grid = read->grid;
    for (const auto& text : {grid.patient_name, grid.capture_date, grid.eye})
      texts.push_back(text.value_or(""));
  }
  // This identity comes from a separate read of the first file, so it is checked even when the
  // export as a whole was refused.
  const auto identity = format == Format::TomeyTms    ? formats::read_tomey_tms_patient(file)
                        : format == Format::TomeyExam ? formats::read_tomey_exam_patient(file)
                                                      : std::nullopt;
  if (identity)
    texts.insert(texts.end(), {identity->name1, identity->name2, identity->capture_date.value_or("")});
  return texts;
}

}  // namespace

Target::Target(std::string_view format_name)
    : format_(format_named(format_name)), seed_files_(export_files(format_, {.coarse = true})) {}

std::string Target::seed() const {
  std::vector<std::string> contents;
  for (const sandbox::ExportFile& file : seed_files_) contents.push_back(file.bytes);
  return join(contents, kSeparator);
}

std::vector<fs::path> Target::write_files(std::string_view input) const {
  const auto contents = formats::split_at(input, kSeparator);
  std::vector<sandbox::ExportFile> files;
  // Pieces take the seed files' names by position. With two seed files, a first piece A, an empty
  // second and a third C, only A is written: the empty one is skipped and the third has no name.
  for (std::size_t index = 0; index < std::min(contents.size(), seed_files_.size()); ++index) {
    if (!contents[index].empty()) files.push_back({seed_files_[index].name, std::string(contents[index])});
  }
  return write_export(folder_.path(), files);
}

std::optional<std::string> Target::find_fault(std::string_view input) const {
  const std::vector<fs::path> files = write_files(input);
  // With nothing written there is no first file to pass on below.
  if (files.empty()) return std::nullopt;
  const auto read = read_back(format_, files);
  if (!std::ranges::all_of(texts_read(format_, files.front(), read), is_valid_utf8))
    return "a text is not UTF-8";
  if (!read) return std::nullopt;

  const formats::PivotTopography& pivot = read->pivot;
  if (pivot.point_count == 0 || pivot.meridian_number == 0) return "an empty topography was accepted";
  // JSON has no number for NaN or infinity, so either word in the list would break its parsing.
  if (pivot.points.contains("nan") || pivot.points.contains("inf")) return "the point list is not JSON";
  return std::nullopt;
}

}  // namespace veltra::fuzz
