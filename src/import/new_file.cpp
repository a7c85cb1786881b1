/*
 * Checks the measures typed for a new file, then fills the file in a fixed order: measures,
 * imported exams, measures held back, lenses. No step's failure stops the next; what went wrong is
 * gathered as warnings in the FilledFile.
 */
#include "import/new_file.h"

#include <algorithm>
#include <iterator>

#include "import/validation.h"

namespace veltra {

// Stops at the first measure refused and names its side, refractions before keratometries.
Result<> validate_measurements(const FileContent& content) {
  for (const auto& [side, refraction] : content.refraction) {
    const Result<> valid = validate_refraction(refraction);
    if (!valid) return fail("Refraction {}: {}", side_label(side), valid.error());
  }
  for (const auto& [side, keratometry] : content.keratometry) {
    const Result<> valid = validate_keratometry(keratometry);
    if (!valid) return fail("{} : {}", side_label(side), valid.error());
  }
  return {};
}

FilledFile fill_new_file(AppState& state, const Fitter& fitter, const std::string& file_id,
                         const FileContent& content, KeratometryFrom keratometry_from) {
  Measurements before_import, after_import;
  for (const Side side : kSides) {
    // Both maps need an entry for each side, even an empty one: at() throws on a missing key.
    const Json& refraction = content.refraction.at(side);
    const Json& keratometry = content.keratometry.at(side);
    const bool is_imported = std::ranges::count(content.groups, side, &ImportGroup::side) > 0;
    // An import can write the exam's keratometry into the eye, so the fitter's must follow it to
    // prevail. With an exam for OD alone, OD's refraction goes before the import and its
    // keratometry after, while OG's go together before.
    if (is_imported && keratometry_from == KeratometryFrom::Fitter) {
      before_import[side] = refraction;
      after_import[side] = keratometry;
    } else {
      before_import[side] = merge_eye_measurements(refraction, keratometry);
    }
  }

  FilledFile filled;
  const auto warnings = std::back_inserter(filled.warnings);
  std::ranges::move(send_refraction(fitter, file_id, std::move(before_import)), warnings);
  filled.topographies = import_groups_to_file(state, fitter, {file_id}, content.groups, content.scanned);
  std::ranges::copy(filled.topographies.warnings, warnings);
  std::ranges::move(send_refraction(fitter, file_id, std::move(after_import)), warnings);

  filled.lenses = upload_computed_lenses(fitter, file_id, content.lenses);
  for (const LensResult& lens : filled.lenses) {
    if (const auto line = lens_result_line(lens)) filled.warnings.push_back(*line);
  }
  return filled;
}

}  // namespace veltra
