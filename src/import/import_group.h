#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "base/side.h"

namespace veltra {

// An exam that the user chose to import, and the eye it goes to.
struct ImportGroup {
  std::string topography_id;  // A ScannedGroup's id.
  Side side = Side::Right;
  std::optional<std::string> topograph_type;  // In place of the instrument that the scan found.
  std::optional<std::string> stamp;           // Of its files, when the pages scanned and previewed it.
};

// Checks and reads the `groups` argument of the import commands.
Result<std::vector<ImportGroup>> read_import_groups(const Json::array_t& groups);

// At least one exam, and at most one for each eye.
Result<> check_one_group_per_eye(std::span<const ImportGroup> groups);

}  // namespace veltra
