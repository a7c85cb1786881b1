#pragma once

#include <optional>
#include <string>

#include "base/files.h"
#include "base/result.h"
#include "base/side.h"
#include "formats/pivot.h"

// The native readers, for the exports that the platform cannot read and that are converted here. Missing
// keratometry is never a failure. Blocking; any thread.
namespace veltra::formats {

Result<PivotTopography> read_casia2_export(const fs::path& file);
Result<PivotTopography> read_rexxam_export(const fs::path& file);
Result<PivotTopography> read_tomey_exam(const fs::path& file);
Result<PivotTopography> read_tomey_tms(const fs::path& file);
Result<PivotTopography> read_visionix_export(const fs::path& file);
Result<PivotTopography> read_vx650_export(const fs::path& file);

// Whose exam a Tomey file holds.
struct TomeyIdentity {
  std::string name1;  // The last name. May be empty, as may the first.
  std::string name2;
  std::optional<Side> eye;
  std::optional<std::string> capture_date;  // A .TMS file has none.
};

// Nothing for a file that is unreadable, invalid, or gives neither a name nor an eye.
std::optional<TomeyIdentity> read_tomey_tms_patient(const fs::path& file);

// The same. Reads only the head of the file.
std::optional<TomeyIdentity> read_tomey_exam_patient(const fs::path& file);

}  // namespace veltra::formats
