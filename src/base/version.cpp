/*
 * Answers from what is fixed when the program is built: the version macro, the target system and
 * the target processor. A target other than Windows reads as Linux.
 */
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

std::string platform_label() {
#if defined(__aarch64__) || defined(_M_ARM64)
  const std::string processor = "aarch64";
#else
  const std::string processor = "x86_64";
#endif
  return (os_family() == "windows" ? "Windows " : "Linux ") + processor;
}

}  // namespace veltra
