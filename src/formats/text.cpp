/*
 * Turns the bytes of an export into UTF-8 text and cuts that text into lines, fields, words and
 * numbers. Reading goes through read_text_file, which applies the byte limit, guesses the encoding
 * and then checks the decoded text; the variants on top of it remove a byte order mark or turn a
 * failure into a message for the user. Functions that return string views point into the text they
 * were given, so that text must outlive them, whereas split_fields and split_rows return copies.
 */
#include "formats/text.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/bytes.h"
#include "formats/limits.h"

namespace veltra::formats {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

// Latin text in UTF-16 has a zero in nearly every second byte.
bool looks_like_utf16(std::string_view bytes) {
  // Zeros are counted wherever they stand. Six Latin letters make 12 bytes with 6 zeros, well over
  // the 2 that must be exceeded.
  return bytes.size() > 10 && static_cast<std::size_t>(std::ranges::count(bytes, '\0')) > bytes.size() / 6;
}

// Nothing when a surrogate is unpaired.
std::optional<std::string> decode_utf16_units(std::string_view bytes) {
  const auto is_high = [](char32_t unit) { return (unit & 0xFC00) == 0xD800; };
  const auto is_low = [](char32_t unit) { return (unit & 0xFC00) == 0xDC00; };

  std::string text;
  // The loop tests whether a unit was read, not its value, so a zero unit does not end it.
  for (std::size_t at = 0; const auto unit = read_le<std::uint16_t>(bytes, at); at += 2) {
    char32_t character = *unit;
    // A high surrogate takes its low one along below, so a low one met here has no partner.
    if (is_low(character)) return std::nullopt;
    if (is_high(character)) {
      // Moves on to the second half of the pair; the loop's own step then passes it. A missing
      // half reads as 0, which is not a low surrogate.
      const char32_t low = read_le<std::uint16_t>(bytes, at += 2).value_or(0);
      if (!is_low(low)) return std::nullopt;
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      character = 0x10000 + ((character & 0x3FF) << 10) + (low & 0x3FF);
    }
    append_utf8(text, character);
  }
  return text;
}

// The order matters: Latin-1 accepts any bytes, so it can only come last, after the encodings that
// can be ruled out.
std::string decode_export(std::string bytes) {
  if (is_valid_utf8(bytes)) return bytes;
  const std::string_view units = std::string_view(bytes).substr(bytes.starts_with(kUtf16Mark) ? 2 : 0);
  if (looks_like_utf16(units)) {
    if (auto text = decode_utf16_units(units)) return *std::move(text);
  }
  return decode_latin1(bytes);
}

// Reads what lies between the quote that `line` starts with and its closing quote, and steps past both.
void take_quoted(std::string_view& line, std::string& field) {
  // Each round takes one quoted stretch; a quote right after the closing one is a doubled quote
  // and opens the next round. From "a""b";c the field gets a"b and ;c is left. Without a closing
  // quote, the rest of the line is taken.
  while (line.starts_with('"')) {
    const std::size_t close = std::min(line.find('"', 1), line.size());
    field += line.substr(1, close - 1);
    line.remove_prefix(std::min(close + 1, line.size()));
    if (line.starts_with('"')) field += '"';
  }
}

}  // namespace

std::string file_name(const fs::path& path) {
  return to_utf8(path.filename());
}

std::string file_extension(const fs::path& path) {
  // Drops the dot; a name without an extension gives an empty string.
  return to_utf8(path.extension()).erase(0, 1);
}

std::vector<fs::path> sorted_by_file_name(Files files) {
  std::vector<fs::path> sorted(files.begin(), files.end());
  // Compares names as text and ignores folders, so 10.TXT comes before 2.TXT. Files of the same
  // name keep the order they were given in.
  std::ranges::stable_sort(sorted, {}, file_name);
  return sorted;
}

std::expected<std::string, ReadFailure> read_text_file(const fs::path& file, std::string_view separators,
                                                       const ExportLimits& limits) {
  auto bytes = read_file_within(file, limits.bytes);
  if (!bytes) return std::unexpected(bytes.error().failure);
  std::string text = decode_export(*std::move(bytes));
  // A second check, because the rows and fields can only be judged once the text is decoded.
  if (!is_within_limits(text, separators, limits)) return std::unexpected(ReadFailure::TooLarge);
  return text;
}

std::expected<std::string, ReadFailure> read_text_without_mark(const fs::path& file,
                                                               std::string_view separators,
                                                               const ExportLimits& limits) {
  auto text = read_text_file(file, separators, limits);
  // The mark is valid UTF-8, so decoding leaves it in, and it would otherwise stick to the first
  // field.
  if (text && text->starts_with(kUtf8Mark)) text->erase(0, kUtf8Mark.size());
  return text;
}

Result<std::string> read_export_text(const fs::path& file, std::string_view separators,
                                     const ExportLimits& limits) {
  auto text = read_text_without_mark(file, separators, limits);
  if (!text) return unreadable_file(file, text.error());
  return *std::move(text);
}

// No decoding takes place, so only the byte limit applies.
Result<std::string> read_export_bytes(const fs::path& file, const ExportLimits& limits) {
  auto bytes = read_file_within(file, limits.bytes);
  if (!bytes) return unreadable_file(file, bytes.error().failure);
  return *std::move(bytes);
}

std::unexpected<std::string> unreadable_file(const fs::path& file, ReadFailure failure) {
  if (failure == ReadFailure::TooLarge) return fail("Fichier trop volumineux : {}", file_name(file));
  return fail("Fichier illisible : {}", file_name(file));
}

std::unexpected<std::string> unreadable_export(std::string_view format, ReadFailure failure,
                                               std::string_view reason) {
  if (failure == ReadFailure::TooLarge) return fail("Fichier {} trop volumineux", format);
  if (reason.empty()) return fail("Fichier {} illisible", format);
  return fail("Fichier {} illisible : {}", format, reason);
}

// Each byte is its own code point, so this cannot fail. Bytes from 0x80 up become two: E9 turns
// into C3 A9.
std::string decode_latin1(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    if (const auto code = static_cast<unsigned char>(byte); code < 0x80) {
      text += byte;
    } else {
      append_utf8(text, code);
    }
  }
  return text;
}

Windows1252Text decode_windows_1252(std::string_view bytes) {
  constexpr std::u32string_view kFrom0x80 = U"€\uFFFD‚ƒ„…†‡ˆ‰Š‹Œ\uFFFDŽ\uFFFD\uFFFD‘’“”•–—˜™š›œ\uFFFDžŸ";
  // A character lost from the table would shift all those after it.
  static_assert(kFrom0x80.size() == 0x20);

  Windows1252Text decoded;
  decoded.text.reserve(bytes.size());
  for (const char byte : bytes) {
    if (const auto code = static_cast<unsigned char>(byte); code < 0x80) {
      decoded.text += byte;
    } else {
      const char32_t character = code < 0xA0 ? kFrom0x80[code - 0x80] : code;
      // Once set, the flag stays set. Only the table can yield U+FFFD, since the other codes end
      // at 0xFF.
      decoded.has_undefined_byte |= character == U'\uFFFD';
      append_utf8(decoded.text, character);
    }
  }
  return decoded;
}

Lines split_lines(std::string_view text) {
  Lines lines = split(text, '\n');
  // The last piece has no line feed after it, so a carriage return at its end is kept.
  for (std::string_view& line : std::span(lines).first(lines.size() - 1)) {
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  // A final line feed ends a line and does not start another; only one empty piece is dropped, so
  // blank lines before it remain.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// A lone carriage return ends a line too: "a\rb\r\nc" gives a, b and c.
Lines lf_lines(std::string_view text) {
  Lines lines;
  for (std::string_view line : split_lines(text)) {
    for (std::size_t end = 0; (end = line.find('\r')) != line.npos; line.remove_prefix(end + 1)) {
      lines.push_back(line.substr(0, end));
    }
    lines.push_back(line);
  }
  // A carriage return at the very end has left an empty line after it.
  if (text.ends_with('\r')) lines.pop_back();
  return lines;
}

// The separator must not be empty, or the loop would never end. There is always at least one
// piece, and a separator at the end adds an empty one.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t end = 0; (end = text.find(separator)) != text.npos;) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::vector<std::string_view> split_words(std::string_view text) {
  // trim_start decides what a blank is, including those of several bytes. The test on the first
  // byte merely spares that call for plain ASCII characters.
  const auto starts_with_blank = [](std::string_view rest) {
    const auto byte = static_cast<unsigned char>(rest.front());
    return (byte <= ' ' || byte >= 0x80) && trim_start(rest).size() < rest.size();
  };
  std::vector<std::string_view> words;
  while (!(text = trim_start(text)).empty()) {
    std::size_t end = 1;
    while (end < text.size() && !starts_with_blank(text.substr(end))) ++end;
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

// What follows the first separator, up to the second or the end of the line. Nothing comes back
// without a separator, but an empty field does if nothing stands between two.
std::optional<std::string_view> second_field(std::string_view line, std::string_view separator) {
  const std::size_t first = line.find(separator);
  if (first == line.npos) return std::nullopt;
  line.remove_prefix(first + separator.size());
  return trim(line.substr(0, line.find(separator)));
}

// An empty line has no fields, while "a;" split at ; has two. Quotes count only at the start of a
// field; text between the closing quote and the separator is added to it.
std::vector<std::string> split_fields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  for (bool more = !line.empty(); more;) {
    std::string& field = fields.emplace_back();
    take_quoted(line, field);
    const std::size_t end = line.find(separator);
    field += line.substr(0, end);
    more = end != line.npos;
    if (more) line.remove_prefix(end + 1);
  }
  return fields;
}

Rows split_rows(std::string_view text, char separator) {
  Rows rows;
  // Lines are cut first, so a line break inside quotes still ends the row.
  for (const std::string_view line : split_lines(text)) rows.push_back(split_fields(line, separator));
  return rows;
}

std::optional<double> parse_decimal(std::string_view text) {
  // Text that starts and ends with a digit has nothing to trim, which saves the call.
  const bool is_bare = !text.empty() && is_ascii_digit(text.front()) && is_ascii_digit(text.back());
  if (!is_bare) text = trim(text);
  if (text.ends_with(')')) return std::nullopt;  // The C library's "nan(…)".
  return parse_number<double>(text);
}

// Takes a comma as the decimal mark, so "7,9" is read as 7.9. Text without one is parsed without a
// copy.
std::optional<double> parse_comma_number(std::string_view text) {
  if (!text.contains(',')) return parse_decimal(text);
  std::string pointed(text);
  std::ranges::replace(pointed, ',', '.');
  return parse_decimal(pointed);
}

std::optional<std::string> join_names(std::optional<std::string_view> first,
                                      std::optional<std::string_view> second) {
  if (first && second) return fmt::format("{} {}", *first, *second);
  if (first || second) return std::string(first ? *first : *second);
  return std::nullopt;
}

}  // namespace veltra::formats
