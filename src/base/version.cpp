#include "base/version.h"

namespace veltra {

std::string_view program_version() {
  return VELTRA_VERSION;
}

std::string_view os_family() {
#ifdef _WIN32
  return "windows";
#else
  return "linux";
#endif
}

}  // namespace veltra
