#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "import/fitter.h"
#include "import/import_group.h"
#include "scanner/scanned_group.h"
#include "server/app_state.h"

namespace veltra {

// The platform file, or follow-up, that receives topographies.
struct ImportTarget {
  std::string file_id;
  std::map<Side, std::string> eye_links;  // Those already known; the others are looked up.
};

// The watched folders as a fresh scan finds them: where the import finds the chosen exams.
using FreshScan = std::vector<ScannedGroup>;

// Scans the watched folders for an import. Fails, so that nothing is imported, when the files of a
// chosen exam are no longer those that the pages scanned and previewed; of exams of one id, the one
// previewed comes first. An exam that the scan no longer finds is left for the import to tell.
Result<FreshScan> scan_for_import(AppState& state, std::span<const ImportGroup> groups);

struct GroupImportResult {
  Side side;
  Result<> outcome;
  bool local = false;  // Its points are on this workstation alone.
};

struct ImportOutcome {
  std::vector<GroupImportResult> results;  // In the order of the groups.
  std::vector<std::string> warnings;

  std::size_t imported() const;
  std::size_t failed() const { return results.size() - imported(); }
};

// Finds the chosen exams in the scan and imports them one after the other: uploaded when the platform
// can read them, converted here otherwise. An exam is archived only once it is imported, and its failure
// does not stop the next. Each exam goes under the fitter's token, and none once they are signed out.
ImportOutcome import_groups_to_file(AppState& state, const Fitter& fitter, const ImportTarget& target,
                                    std::span<const ImportGroup> groups, const FreshScan& scanned);

// Fails unless each group's eye exists in the file and has no topography yet, there or here.
Result<> check_eyes_are_free(AppState& state, const Api& api, std::string_view file_id,
                             std::span<const ImportGroup> groups);

}  // namespace veltra
