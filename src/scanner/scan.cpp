#include "scanner/scan.h"

#include <algorithm>
#include <iterator>

#include "scanner/grouping.h"

namespace veltra {
namespace {

// Of the exams that share an id, the fullest stays, or the first. The next shows once it is archived.
// The groups are large: ordering pointers to them, then moving each once, is much cheaper.
void sort_and_keep_one_for_each_id(std::vector<ScannedGroup>& groups) {
  std::vector<ScannedGroup*> order;
  order.reserve(groups.size());
  for (ScannedGroup& group : groups) order.push_back(&group);
  std::ranges::stable_sort(order, [](const ScannedGroup* a, const ScannedGroup* b) {
    const int by_id = a->id.compare(b->id);
    return by_id != 0 ? by_id < 0 : a->files.size() > b->files.size();
  });

  std::vector<ScannedGroup> kept;
  kept.reserve(order.size());
  for (ScannedGroup* group : order) {
    if (kept.empty() || kept.back().id != group->id) kept.push_back(std::move(*group));
  }
  groups = std::move(kept);
}

}  // namespace

ScanResult scan_topography_folder(const fs::path& folder) {
  if (!is_folder(folder)) return {};

  const Candidates candidates = find_candidates(folder, may_be_grouped);
  std::vector<ScannedGroup> groups = group_exams(candidates.kept);
  sort_and_keep_one_for_each_id(groups);
  return {.success = true, .groups = std::move(groups), .total_files = candidates.count};
}

std::vector<ScannedGroup> scan_watched_folders(std::span<const fs::path> folders) {
  std::vector<ScannedGroup> groups;
  for (const fs::path& folder : folders) {
    std::ranges::move(scan_topography_folder(folder).groups, std::back_inserter(groups));
  }
  return groups;
}

}  // namespace veltra
