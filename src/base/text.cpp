/*
 * Decodes, encodes, measures, cuts and trims UTF-8 with ICU's macros and character tables.
 * Decoding goes through next_char, which reports a malformed sequence as a negative number;
 * next_valid_char turns that into U+FFFD for the callers that need a character. Counting and
 * cutting move a byte position along the text without building a copy, while dropping controls
 * goes through UTF-32 and back.
 */
#include "base/text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace veltra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Steps over the character at `position`. Negative for an invalid sequence.
UChar32 next_char(std::string_view text, std::size_t& position) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  UChar32 character = 0;
  // U8_NEXT moves past at least one byte even when the sequence is malformed, so the loops built
  // on this function end. It reads the first byte unchecked: position must be below text.size().
  U8_NEXT(bytes, position, text.size(), character);
  return character;
}

char32_t next_valid_char(std::string_view text, std::size_t& position) {
  const UChar32 character = next_char(text, position);
  return character < 0 ? kReplacement : static_cast<char32_t>(character);
}

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

// Eight bytes at a time: whole files are validated, and they are nearly all ASCII.
std::size_t skip_ascii_words(std::string_view text, std::size_t position) {
  // position must not exceed text.size(), or the unsigned subtraction wraps around.
  for (std::uint64_t word = 0; text.size() - position >= sizeof word; position += sizeof word) {
    std::memcpy(&word, text.data() + position, sizeof word);
    // The mask holds the top bit of the eight bytes. The position returned is the start of the
    // word with a non-ASCII byte, not that byte: for "abcdefgé" it is 0, and the caller steps on
    // character by character.
    if ((word & 0x8080'8080'8080'8080) != 0) break;
  }
  return position;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

using UnicodeCaseMap = void(const char* locale, std::uint32_t options, icu::StringPiece, icu::ByteSink&,
                            icu::Edits*, UErrorCode&);

std::string map_case(std::string_view text, char (*map_ascii)(char), UnicodeCaseMap* map_unicode) {
  std::string mapped;
  // ASCII keeps its length under case mapping. Other texts may not, as the two bytes of "ı" become
  // the one of "I", so ICU appends to a sink instead.
  if (is_ascii(text)) {
    mapped.resize(text.size());
    std::ranges::transform(text, mapped.begin(), map_ascii);
    return mapped;
  }
  icu::StringByteSink sink(&mapped);
  UErrorCode status = U_ZERO_ERROR;
  map_unicode("", 0, {text.data(), static_cast<std::int32_t>(text.size())}, sink, nullptr, status);
  return mapped;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  // The condition itself moves position over ASCII words; the body then checks one character.
  for (std::size_t position = 0; (position = skip_ascii_words(text, position)) < text.size();) {
    if (next_char(text, position) < 0) return false;
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  return is_valid_utf8(text) ? std::string(text) : encode_utf8(decode_utf8(text));
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string characters;
  for (std::size_t position = 0; position < text.size();) characters += next_valid_char(text, position);
  return characters;
}

std::string encode_utf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) append_utf8(text, character);
  return text;
}

void append_utf8(std::string& text, char32_t character) {
  // U8_APPEND_UNSAFE checks nothing, so values that UTF-8 cannot carry are replaced first.
  if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = kReplacement;
  std::uint8_t bytes[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, character);
  text.append(reinterpret_cast<const char*>(bytes), length);
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t position = 0; position < text.size(); ++count) next_char(text, position);
  return count;
}

std::string_view take_chars(std::string_view text, std::size_t limit) {
  std::size_t position = 0;
  // Moves by whole characters, so the cut does not split one. A malformed sequence counts as one
  // character, as in char_count.
  for (; limit > 0 && position < text.size(); --limit) next_char(text, position);
  return text.substr(0, position);
}

bool is_white_space(char32_t character) {
  if (character < 0x80) return character == ' ' || (character >= '\t' && character <= '\r');
  return u_isUWhiteSpace(static_cast<UChar32>(character));
}

bool is_alphabetic(char32_t character) {
  return u_isUAlphabetic(static_cast<UChar32>(character));
}

bool is_alphanumeric(char32_t character) {
  // The mask takes in letter-like and other numbers, so "½" counts as well as a digit.
  return is_alphabetic(character) || (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_N_MASK) != 0;
}

bool is_control(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

std::string_view trim(std::string_view text) {
  return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
  while (!text.empty()) {
    std::size_t length = 0;
    if (!is_white_space(next_valid_char(text, length))) break;
    text.remove_prefix(length);
  }
  return text;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && U8_IS_TRAIL(text[start])) --start;
    std::size_t end = start;
    // The character must end exactly where the text does. In " \x80" the walk back reaches the
    // blank, but it ends at 1 and the text at 2, so the stray byte stays and trimming stops.
    if (!is_white_space(next_valid_char(text, end)) || end != text.size()) break;
    text = text.substr(0, start);
  }
  return text;
}

std::string without_controls(std::string_view text) {
  std::u32string characters = decode_utf8(text);
  std::erase_if(characters, [](char32_t character) {
    return is_control(character) || u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_BIDI_CONTROL);
  });
  return encode_utf8(characters);
}

std::string clean_label(std::string_view label, std::size_t limit) {
  // Controls go first so that they do not use up the limit. Blanks at the front do, since trimming
  // comes last: "  ab" with a limit of 3 gives "a".
  return std::string(trim(take_chars(without_controls(label), limit)));
}

std::string to_lower(std::string_view text) {
  return map_case(text, ascii_lower, icu::CaseMap::utf8ToLower);
}

std::string to_upper(std::string_view text) {
  return map_case(text, ascii_upper, icu::CaseMap::utf8ToUpper);
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Bytes outside A to Z are compared as they are, so "É" and "é" differ.
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t end = 0; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    pieces.push_back(text.substr(0, end));
  }
  // What follows the last separator, so "a;" split at ';' gives "a" and an empty piece.
  pieces.push_back(text);
  return pieces;
}

std::string join(std::span<const std::string> pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    // Tells the first piece by its address, not its content: an empty first piece is still
    // followed by a separator.
    if (&piece != pieces.data()) text += separator;
    text += piece;
  }
  return text;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  // An empty `from` would match at 0 forever, so it leaves the text as it is. The text put in is
  // not searched again.
  for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != text.npos;) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

std::string_view after_last(std::string_view text, char separator) {
  const std::size_t at = text.rfind(separator);
  return at == text.npos ? text : text.substr(at + 1);
}

Result<> check_text_length(std::string_view text, std::size_t limit, std::string_view too_long) {
  const std::size_t count = char_count(trim(text));
  if (count > limit) return fail("{} ({} caractères : {} au plus)", too_long, count, limit);
  return {};
}

}  // namespace veltra
