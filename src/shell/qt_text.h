/*
 * Turns the program's UTF-8 strings and paths into Qt strings, by length rather than up to a null.
 */
#pragma once

#include <QString>
#include <string_view>

#include "base/files.h"

namespace veltra::shell {

inline QString to_qt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString path_to_qt(const fs::path& path) {
  return to_qt(to_utf8(path));
}

}  // namespace veltra::shell
