#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/side.h"
#include "scanner/topographers.h"

namespace veltra {

// Whom an export says it is of.
struct PatientInfo {
  std::string last_name;
  std::string first_name;
  std::string eye;  // As the export has it, in upper case: "OD", "OG", "OS", "UNKNOWN", or empty.
  std::string full_name;
  std::optional<std::string> birth_date;  // Year-month-day.
};

// One exam of one eye.
struct ScannedGroup {
  std::string id;                  // The same from one scan to the next. It may hold a patient's name.
  const Topographer* topographer;  // Never null.
  std::string topographer_name;
  std::vector<fs::path> files;
  std::optional<std::string> validation_message;  // What the exam lacks.
  std::optional<Side> eye;
  std::optional<PatientInfo> patient_info;

  bool is_complete() const { return !validation_message; }
};

}  // namespace veltra
