#pragma once

#include <string>
#include <vector>

#include "import/lens_upload.h"
#include "import/pipeline.h"
#include "import/refraction.h"

namespace veltra {

// What a new file is filled with.
struct FileContent {
  Measurements refraction;   // Of both eyes.
  Measurements keratometry;  // Of both eyes.
  Json lenses;
  std::vector<ImportGroup> groups;
  FreshScan scanned;  // Where the groups are found.
};

// The right eye before the left, refraction before keratometry.
Result<> validate_measurements(const FileContent& content);

// An import sets the eye's keratometry, so whichever is written last stays.
enum class KeratometryFrom { Exam, Fitter };

struct FilledFile {
  ImportOutcome topographies;
  std::vector<LensResult> lenses;
  std::vector<std::string> warnings;  // Of all steps, in their order.
};

// Sends the measures, the exams, then the lenses, all for the fitter. Nothing stops it and nothing is
// undone: the file stays on the platform as far as it got, and a step that finds the fitter signed out
// sends nothing.
FilledFile fill_new_file(AppState& state, const Fitter& fitter, const std::string& file_id,
                         const FileContent& content, KeratometryFrom keratometry_from);

}  // namespace veltra
