#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// Texts are UTF-8 and a character is a code point. Nothing here depends on the locale. Returned
// views point into the argument.
namespace veltra {

bool is_valid_utf8(std::string_view text);

// Each invalid sequence becomes U+FFFD, here and wherever characters are decoded.
std::string to_valid_utf8(std::string_view text);
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view characters);
void append_utf8(std::string& text, char32_t character);

std::size_t char_count(std::string_view text);

// The first `limit` characters.
std::string_view take_chars(std::string_view text, std::size_t limit);

// Unicode classes.
bool is_white_space(char32_t character);
bool is_alphabetic(char32_t character);
bool is_alphanumeric(char32_t character);
bool is_control(char32_t character);

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// Without the Unicode white space around it.
std::string_view trim(std::string_view text);

// Refuses a text, trimmed, of more than `limit` characters, as "<too_long> (4001 caractères : 4000 au plus)".
Result<> check_text_length(std::string_view text, std::size_t limit, std::string_view too_long);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);

// Without control characters, nor the marks, embeddings, overrides and isolates that change the direction
// of the text around them (so that "photo\u202Egpj.exe" cannot show as "photoexe.jpg").
std::string without_controls(std::string_view text);

// A label as it is kept: without controls nor direction marks, its first `limit` characters, without the
// white space around them.
std::string clean_label(std::string_view label, std::size_t limit);

// Full Unicode case mapping.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// Keeps empty pieces: an empty text gives one.
std::vector<std::string_view> split(std::string_view text, char separator);

std::string join(std::span<const std::string> pieces, std::string_view separator);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// What follows the last `separator`; the whole text when it has none.
std::string_view after_last(std::string_view text, char separator);

}  // namespace veltra
