#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/result.h"
#include "formats/pivot.h"

namespace veltra {

// What an exam's files hold, as the export writes it.
struct ExamContent {
  formats::PivotTopography topography;
  std::optional<std::string> patient_name;
  std::optional<std::string> capture_date;
  std::optional<std::string> eye;
  std::vector<std::string> warnings;  // What the platform would refuse or alter.
};

// Reads an exam with its instrument's native reader or import-rule check. Some instruments have neither.
Result<ExamContent> read_exam(std::string_view topographer_id, std::span<const fs::path> files);

}  // namespace veltra
