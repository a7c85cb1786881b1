#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"

namespace veltra {

// A file that may belong to an exam.
struct Candidate {
  fs::path path() const { return location; }

  fs::path::string_type location;  // Most files are no export, and a path is costly to copy.
  std::string name;
  std::string upper_name;
  std::size_t folder;                           // The same number for the files of one folder.
  std::optional<std::string_view> topographer;  // What detect_topographer tells of its name.
};

struct Candidates {
  std::vector<Candidate> kept;
  std::size_t count = 0;  // Those that were left out too.
};

// The regular files below `root`, depth first and in the byte order of their names, so that a tree
// always gives the same list. Links, hidden files, the archive and what cannot be read are left out.
// Of the others, only those that `keep` accepts are listed, and the rest are only counted: most files
// of a desktop are no export. `keep` is asked once the names and the topographer are set.
Candidates find_candidates(const fs::path& root, bool (*keep)(const Candidate&));

}  // namespace veltra
