/*
 * Resolves the watched folders once per call, then checks each file's canonical path against them
 * in turn, the first failure ending the call.
 */
#include "import/watched_folders.h"

#include <algorithm>

namespace veltra {
namespace {

std::vector<fs::path> canonical_watched_roots(std::span<const fs::path> watched) {
  std::vector<fs::path> roots;
  for (const fs::path& folder : watched) {
    std::error_code gone;
    fs::path root = fs::canonical(folder, gone);
    // A folder that cannot be resolved, such as one since removed, is left out; with no root left,
    // every file is refused.
    if (!gone) roots.push_back(std::move(root));
  }
  return roots;
}

Result<fs::path> ensure_in_watched_folders(const std::string& file, std::span<const fs::path> roots) {
  std::error_code error;
  fs::path path = fs::canonical(to_path(file), error);
  // The system reads a name only up to a NUL, so the path resolved above could be another file's.
  if (error || file.contains('\0')) return fail("Fichier introuvable : {}", file);
  if (std::ranges::none_of(roots, [&](const fs::path& root) { return is_within(path, root); })) {
    return fail("Fichier hors des dossiers surveillés");
  }
  return path;
}

}  // namespace

Result<std::vector<fs::path>> ensure_all_in_watched_folders(std::span<const std::string> files,
                                                            std::span<const fs::path> watched) {
  const std::vector<fs::path> roots = canonical_watched_roots(watched);
  std::vector<fs::path> paths;
  for (const std::string& file : files) {
    ASSIGN_OR_RETURN(paths.emplace_back(), ensure_in_watched_folders(file, roots));
  }
  return paths;
}

}  // namespace veltra
