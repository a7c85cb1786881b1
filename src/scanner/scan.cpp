#include "scanner/scan.h"

#include <algorithm>
#include <iterator>

#include "scanner/grouping.h"

namespace veltra {
namespace {

// Of the exams that share an id, the fullest stays, or the first. The next shows once it is archived.
void sort_and_keep_one_for_each_id(std::vector<ScannedGroup>& groups) {
  std::ranges::stable_sort(groups, [](const ScannedGroup& a, const ScannedGroup& b) {
    return a.id != b.id ? a.id < b.id : a.files.size() > b.files.size();
  });
  const auto repeats = std::ranges::unique(groups, {}, &ScannedGroup::id);
  groups.erase(repeats.begin(), repeats.end());
}

}  // namespace

ScanResult scan_topography_folder(const fs::path& folder) {
  if (!is_folder(folder)) return {};

  const std::vector<Candidate> candidates = find_candidates(folder);
  std::vector<ScannedGroup> groups = group_exams(candidates);
  sort_and_keep_one_for_each_id(groups);
  return {.success = true, .groups = std::move(groups), .total_files = candidates.size()};
}

std::vector<ScannedGroup> scan_watched_folders(std::span<const fs::path> folders) {
  std::vector<ScannedGroup> groups;
  for (const fs::path& folder : folders) {
    std::ranges::move(scan_topography_folder(folder).groups, std::back_inserter(groups));
  }
  return groups;
}

}  // namespace veltra
