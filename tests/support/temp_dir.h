#pragma once

#include <string_view>

#include "base/files.h"

namespace veltra {

// A fresh folder, removed with all that it holds. Its path is canonical.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& relative) const { return path_ / relative; }

  // Writes a file, with its folders, and gives its path.
  fs::path write(const fs::path& relative, std::string_view bytes) const;

 private:
  fs::path path_;
};

}  // namespace veltra
