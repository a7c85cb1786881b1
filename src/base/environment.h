#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "base/text.h"

namespace veltra {

// The value of an environment variable, when it is set and is valid Unicode.
inline std::optional<std::string> environment_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
  return value;
}

}  // namespace veltra
