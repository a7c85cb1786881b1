/*
 * Makes a uniquely named folder under the system's temporary one and deletes it on destruction.
 */
#include "support/temp_dir.h"

#include "base/crypto.h"

namespace veltra {

TempDir::TempDir() : path_(fs::canonical(fs::temp_directory_path()) / ("veltra-" + uuid_v4())) {
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const fs::path& relative, std::string_view bytes) const {
  fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  write_file(file, bytes).value();
  return file;
}

}  // namespace veltra
