/*
 * Finds out who was examined: from the identity inside a native file, from the fourth line of a
 * saved index, or from the rows of a cross-reference list. Each way ends in make_patient_info. A
 * row or file without the cells needed is passed over and raises no error.
 */
#include <algorithm>
#include <ranges>

#include "base/text.h"
#include "formats/native.h"
#include "scanner/export_lines.h"
#include "scanner/patients.h"

namespace veltra {
namespace {

std::optional<PatientInfo> patient_of(const std::optional<formats::TomeyIdentity>& identity) {
  if (!identity) return std::nullopt;
  return make_patient_info(identity->name1, identity->name2, identity->eye ? side_label(*identity->eye) : "");
}

// "C:\TMS\I12.TMS" is the exam "12".
std::string exam_of(std::string_view tms_path) {
  const std::string path = replace_all(replace_all(tms_path, ".TMS", ""), ".tms", "");
  const std::string_view name = after_last(path, '\\');
  // An "I" is dropped only before digits alone: "I12" gives "12", while "IRIS" stays whole.
  const bool is_numbered =
      name.size() > 1 && name[0] == 'I' && std::ranges::all_of(name.substr(1), is_ascii_digit);
  return std::string(is_numbered ? name.substr(1) : name);
}

}  // namespace

std::optional<PatientInfo> read_native_tms_patient(const fs::path& file) {
  return patient_of(formats::read_tomey_tms_patient(file));
}

std::optional<PatientInfo> read_native_exam_patient(const fs::path& file) {
  return patient_of(formats::read_tomey_exam_patient(file));
}

std::optional<PatientInfo> read_tms5_patient(const fs::path& save_index) {
  const ExportLines lines(save_index, 4);
  if (lines.size() < 4) return std::nullopt;
  const auto cells = split(lines[3], ',');
  if (cells.size() < 4) return std::nullopt;

  const std::string_view last = trim(cells[1]), first = trim(cells[2]);
  if (last.empty() && first.empty()) return std::nullopt;
  const std::string eye = to_upper(trim(cells[3]));
  // "OG" is stored as "OS", the spelling that tomey_eye takes for a left eye; other words give an
  // empty eye.
  return make_patient_info(last, first, eye == "OD" ? "OD" : eye == "OS" || eye == "OG" ? "OS" : "");
}

std::vector<XrefRecord> read_xref_records(const fs::path& xref) {
  const ExportLines lines(xref);
  std::vector<XrefRecord> records;
  for (const std::string_view line : lines | std::views::drop(1)) {
    const auto cells = split(line, ',');
    if (cells.size() < 8) continue;
    std::string exam = exam_of(trim(cells[7]));
    if (exam.empty() || exam == "Filename") continue;
    // A row without a name is kept, since its exam number is what finds the tables.
    records.push_back(
        {std::move(exam), make_patient_info(trim(cells[1]), trim(cells[2]), to_upper(trim(cells[6])))});
  }
  return records;
}

}  // namespace veltra
