#pragma once

#include <string>
#include <vector>

#include "base/files.h"

namespace veltra {

// A file that may belong to an exam.
struct Candidate {
  fs::path path() const { return location; }

  fs::path::string_type location;  // Most files are no export, and a path is costly to copy.
  std::string name;
  std::string upper_name;
  std::size_t folder;  // The same number for the files of one folder.
};

// The regular files below `root`, depth first and in the byte order of their names, so that a tree
// always gives the same list. Links, hidden files, the archive and what cannot be read are left out.
std::vector<Candidate> find_candidates(const fs::path& root);

}  // namespace veltra
