#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/exports/read_back.h"
#include "support/temp_dir.h"

namespace veltra::fuzz {

// Feeds arbitrary bytes to the reader of one format. An input holds the files of an exam one after the
// other, with a separator line between them; an empty one is a missing file.
class Target {
 public:
  // Throws for a name that is not that of a format with a reader.
  explicit Target(std::string_view format_name);

  // A small valid export.
  std::string seed() const;

  // Nothing when the reader behaved: refusing an input is no fault. Otherwise what it did wrong.
  std::optional<std::string> find_fault(std::string_view input) const;

 private:
  std::vector<fs::path> write_files(std::string_view input) const;

  sandbox::Format format_;
  std::vector<sandbox::ExportFile> seed_files_;
  TempDir folder_;
};

}  // namespace veltra::fuzz
