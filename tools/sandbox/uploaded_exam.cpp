#include "sandbox/uploaded_exam.h"

#include <map>

#include "base/crypto.h"
#include "sandbox/exports/read_back.h"

namespace veltra::sandbox {
namespace {

// No format where the program has no reader.
const std::map<std::string_view, std::optional<Format>> kTopographers{
    {"atlas9000", Format::Atlas},
    {"ca200", Format::Ca200},
    {"keratron_scout", std::nullopt},
    {"medmont_6", Format::Medmont},
    {"myah", std::nullopt},
    {"oculus_easygraph", Format::Easygraph},
    {"oculus_keratograph", Format::Keratograph},
    {"oculus_pentacam", Format::Pentacam},
    {"opdscan", Format::OpdScan},
    {"orbscan", Format::Orbscan},
    {"sirius_phoenix", Format::SiriusCsv},
    {"tms_4", Format::Tms4},
    {"tms_5", Format::Tms5},
    {"wam", std::nullopt},
};

// The readers take files, not bytes.
struct ScratchFolder {
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }

  const fs::path path = fs::temp_directory_path() / ("veltra-upload-" + uuid_v4());
};

}  // namespace

bool is_topographer_code(std::string_view code) {
  return kTopographers.contains(code);
}

std::optional<formats::PivotTopography> read_uploaded_exam(std::string_view code,
                                                           std::span<const FormPart> files) {
  const std::optional<Format> format = kTopographers.at(code);
  if (!format) return std::nullopt;

  std::vector<ExportFile> contents;
  for (const FormPart& file : files) contents.push_back({file.file_name, file.content});
  const ScratchFolder folder;
  Result<ReadBack> exam = read_back(*format, write_export(folder.path, contents));
  if (!exam) return std::nullopt;
  return std::move(exam->pivot);
}

}  // namespace veltra::sandbox
