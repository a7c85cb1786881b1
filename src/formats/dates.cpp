/*
 * Reads dates by a pattern such as %Y-%m-%d and writes them in ISO form. parse_datetime only takes
 * the digits apart; whether such a day and time exist is decided in format_iso_datetime, so the
 * to_iso functions check both and a direct call of parse_datetime does not.
 */
#include "formats/dates.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "base/numbers.h"
#include "base/text.h"

namespace veltra::formats {
namespace {

struct Field {
  char letter;
  std::int64_t DateTime::*member;
  std::size_t min_digits;
  std::size_t max_digits;
};

constexpr std::array<Field, 6> kFields{{
    {'Y', &DateTime::year, 4, 4},
    {'m', &DateTime::month, 1, 2},
    {'d', &DateTime::day, 1, 2},
    {'H', &DateTime::hour, 1, 2},
    {'M', &DateTime::minute, 1, 2},
    {'S', &DateTime::second, 1, 2},
}};

bool take_field(std::string_view& text, char letter, DateTime& moment) {
  const auto field = std::ranges::find(kFields, letter, &Field::letter);
  if (field == kFields.end()) return false;
  // At most max_digits are taken, so fields may touch: with %Y%m%d, 20240307 gives 2024, 3 and 7.
  // Since min_digits is at least 1, the number parsed below is never empty.
  const std::size_t digits = std::min({text.find_first_not_of("0123456789"), text.size(), field->max_digits});
  if (digits < field->min_digits) return false;
  moment.*field->member = *parse_number<std::int64_t>(text.substr(0, digits));
  text.remove_prefix(digits);
  return true;
}

bool take_literal(std::string_view& text, char literal) {
  const std::size_t length = text.size();
  // A blank in the pattern stands for one or more blanks in the text, but not for none.
  if (literal == ' ' || literal == '\t') {
    text = trim_start(text);
  } else if (text.starts_with(literal)) {
    text.remove_prefix(1);
  }
  return text.size() < length;
}

bool exists(const DateTime& moment) {
  const auto within = [](std::int64_t value, int low, int high) { return value >= low && value <= high; };
  // Checked before the casts to int, which could change a larger number. The ranges alone let 30
  // February through; date.ok() stops it.
  if (!within(moment.year, 1, 9999) || !within(moment.month, 1, 12) || !within(moment.day, 1, 31))
    return false;
  const auto date = std::chrono::year(static_cast<int>(moment.year)) / static_cast<int>(moment.month) /
                    static_cast<int>(moment.day);
  return date.ok() && within(moment.hour, 0, 23) && within(moment.minute, 0, 59) &&
         within(moment.second, 0, 59);
}

}  // namespace

std::optional<DateTime> parse_datetime(std::string_view text, std::string_view pattern) {
  DateTime moment;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    // A % at the very end of the pattern is taken as a plain character.
    const bool is_field = pattern[at] == '%' && at + 1 < pattern.size();
    if (!(is_field ? take_field(text, pattern[++at], moment) : take_literal(text, pattern[at]))) {
      return std::nullopt;
    }
  }
  return text.empty() ? std::optional(moment) : std::nullopt;
}

std::optional<std::string> format_iso_datetime(const DateTime& moment, std::int64_t microseconds,
                                               std::string_view zone) {
  if (!exists(moment)) return std::nullopt;
  // Microseconds are padded to six digits, 50 giving .000050, and left out when 0.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}", moment.year, moment.month, moment.day,
                     moment.hour, moment.minute, moment.second,
                     microseconds == 0 ? "" : fmt::format(".{:06}", microseconds), zone);
}

std::optional<std::string> to_iso_datetime(std::string_view text, std::string_view pattern) {
  const auto moment = parse_datetime(text, pattern);
  return moment ? format_iso_datetime(*moment) : std::nullopt;
}

std::optional<std::string> to_iso_date(std::string_view text, std::string_view pattern) {
  auto written = to_iso_datetime(text, pattern);
  if (written) written->resize(written->find('T'));
  return written;
}

std::optional<std::int64_t> parse_microseconds(std::string_view fraction) {
  if (fraction.empty() || fraction.size() > 6 || !std::ranges::all_of(fraction, is_ascii_digit)) {
    return std::nullopt;
  }
  // Pads on the right, since these are decimals: 5 is half a second and gives 500000.
  return parse_number<std::int64_t>(fmt::format("{:0<6}", fraction));
}

}  // namespace veltra::formats
