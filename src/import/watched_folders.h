#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/result.h"

namespace veltra {

// The canonical paths of files that the pages named. Fails at the first that does not exist or that,
// once links and ".." are resolved, lies in none of the watched folders.
Result<std::vector<fs::path>> ensure_all_in_watched_folders(std::span<const std::string> files,
                                                            std::span<const fs::path> watched);

}  // namespace veltra
