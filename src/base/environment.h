#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <cstring>
#include <exception>
#include <filesystem>
#endif

#include "base/text.h"

namespace veltra {

// The value of an environment variable, when it is set and is valid Unicode.
inline std::optional<std::string> environment_text(const char* name) {
#ifdef _WIN32
  // There the narrow environment is in the ANSI code page, which loses or garbles a profile folder
  // such as C:\Users\Hélène: the wide one is read and turned into UTF-8.
  const std::wstring wide_name(name, name + std::strlen(name));  // Variable names are ASCII.
  const wchar_t* value = _wgetenv(wide_name.c_str());
  if (value == nullptr) return std::nullopt;
  try {
    const std::u8string text = std::filesystem::path(value).u8string();
    return std::string(text.begin(), text.end());
  } catch (const std::exception&) {
    return std::nullopt;  // An unpaired surrogate.
  }
#else
  const char* value = std::getenv(name);
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return value;
#endif
}

}  // namespace veltra
