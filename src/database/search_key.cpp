/*
 * Reduces names to a plain form in which "Zoë" and "zoe" are equal, and joins a wearer's two names
 * in both orders, so that a text typed either way round can match within the key.
 */
#include "database/search_key.h"

#include <fmt/core.h>

#include <utility>

#include "base/text.h"

namespace veltra::database {
namespace {

struct Fold {
  std::u32string_view letters;
  std::string_view ascii;
};

// Stored keys depend on this table: changing it takes a migration that empties them.
constexpr Fold kFolds[] = {
    {U"àáâãäåāăą", "a"}, {U"æ", "ae"},  {U"çćč", "c"}, {U"ďđ", "d"},       {U"èéêëēėęě", "e"},
    {U"ìíîïīį", "i"},    {U"ł", "l"},   {U"ñńň", "n"}, {U"òóôõöøōő", "o"}, {U"œ", "oe"},
    {U"ř", "r"},         {U"ß", "ss"},  {U"śşš", "s"}, {U"ţť", "t"},       {U"ùúûüūůű", "u"},
    {U"ýÿ", "y"},        {U"źżž", "z"},
};

// A decomposed "é" is an "e" followed by U+0301; dropping the accent gives the same "e" as the
// fold of the single character.
constexpr bool is_combining_accent(char32_t character) {
  return character >= 0x300 && character <= 0x36F;
}

// A character without a fold, such as a Greek letter, is kept as UTF-8.
void append_folded(std::string& text, char32_t character) {
  if (character < 0x80) return text.push_back(static_cast<char>(character));
  for (const Fold& fold : kFolds) {
    if (!fold.letters.contains(character)) continue;
    text += fold.ascii;
    return;
  }
  append_utf8(text, character);
}

}  // namespace

std::string normalize_search_text(std::string_view text) {
  std::string words;
  bool between_words = false;
  // Lower case comes first because kFolds lists small letters only.
  for (const char32_t character : decode_utf8(to_lower(text))) {
    if (character == U'-' || is_white_space(character)) {
      // A separator is only noted here and written before the next letter, so none starts or ends
      // the result: " Jean--Luc " gives "jean luc".
      between_words = !words.empty();
    } else if (!is_combining_accent(character)) {
      if (std::exchange(between_words, false)) words += ' ';
      append_folded(words, character);
    }
  }
  return words;
}

std::string wearer_search_key(std::string_view first_name, std::string_view last_name) {
  return fmt::format("{0} {1} | {1} {0}", normalize_search_text(first_name),
                     normalize_search_text(last_name));
}

}  // namespace veltra::database
