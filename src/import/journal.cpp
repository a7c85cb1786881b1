/*
 * Blanks each file's full path before its bare name; the other order would leave the folders
 * readable.
 */
#include "import/journal.h"

#include "base/text.h"

namespace veltra {

std::string without_paths(std::string text, std::span<const fs::path> files) {
  for (const fs::path& file : files) {
    text = replace_all(text, to_utf8(file), "…");
    text = replace_all(text, to_utf8(file.filename()), "…");
  }
  return text;
}

}  // namespace veltra
