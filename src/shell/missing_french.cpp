/*
 * Supplies the French for a few Qt texts from a fixed table, matching context and source exactly.
 */
#include "shell/missing_french.h"

#include <string_view>

namespace veltra::shell {
namespace {

struct Text {
  std::string_view context;
  std::string_view source;
  const char* french;
};

constexpr Text kTexts[] = {
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
    {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
};

}  // namespace

QString MissingFrench::translate(const char* context, const char* source, const char*, int) const {
  // Comparing a string_view with a null pointer would be undefined.
  if (context == nullptr || source == nullptr) return {};
  for (const Text& text : kTexts) {
    if (text.context == context && text.source == source) return QString::fromUtf8(text.french);
  }
  // A null string tells Qt that there is no translation here.
  return {};
}

}  // namespace veltra::shell
