/*
 * Turns an RFC 3339 text into an instant in UTC. parse_rfc3339 cuts it into wall time, fraction
 * and offset, gives each to its own parser, and combines them only when all three succeed. The
 * parsers check the shape or the digits before number_at reads them, as it cannot report a
 * failure.
 */
#include "base/rfc3339.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace veltra {
namespace {

using namespace std::chrono;

// In `shape`, 0 stands for any digit, T for a separator and + for a sign.
bool has_shape(std::string_view text, std::string_view shape) {
  // equal also compares the lengths, so a shape allows nothing after it.
  return std::ranges::equal(text, shape, [](char c, char wanted) {
    if (wanted == '0') return is_ascii_digit(c);
    if (wanted == 'T') return c == 'T' || c == 't' || c == ' ';
    return c == wanted || (wanted == '+' && c == '-');
  });
}

int number_at(std::string_view text, std::size_t position, std::size_t digits = 2) {
  return parse_number<int>(text.substr(position, digits)).value_or(0);
}

std::optional<sys_seconds> parse_wall_time(std::string_view text) {
  if (!has_shape(text, "0000-00-00T00:00:00")) return std::nullopt;
  // ok() below refuses days that do not exist, such as 30 February.
  const year_month_day date = year(number_at(text, 0, 4)) / number_at(text, 5) / number_at(text, 8);
  const int hour = number_at(text, 11), minute = number_at(text, 14), second = number_at(text, 17);
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;  // 60 is a leap second.
  // Second 60 runs into the next minute: 23:59:60 becomes 00:00:00 of the next day.
  return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

// Empty, or a point and its digits.
std::optional<microseconds> parse_fraction(std::string_view text) {
  if (text.empty()) return 0us;
  const std::string digits(text.substr(1));
  if (text[0] != '.' || digits.empty() || !std::ranges::all_of(digits, is_ascii_digit)) return std::nullopt;
  // Five zeros bring even one digit to six: ".5" reads "500000", half a second. Digits past the
  // sixth are dropped.
  return microseconds(number_at(digits + "00000", 0, 6));
}

std::optional<minutes> parse_offset(std::string_view text) {
  if (text == "Z" || text == "z") return 0min;
  if (!has_shape(text, "+00:00") || number_at(text, 1) > 23 || number_at(text, 4) > 59) return std::nullopt;
  const minutes offset = hours(number_at(text, 1)) + minutes(number_at(text, 4));
  return text[0] == '-' ? -offset : offset;
}

}  // namespace

std::optional<FarInstant> parse_rfc3339(std::string_view text) {
  constexpr std::size_t kWallTimeLength = 19;
  // Starts after the wall time, whose hyphens would otherwise match. A shorter text finds nothing,
  // so the cuts below stay within the text.
  const std::size_t zone = text.find_first_of("Zz+-", kWallTimeLength);
  if (zone == text.npos) return std::nullopt;

  const auto wall_time = parse_wall_time(text.substr(0, kWallTimeLength));
  const auto fraction = parse_fraction(text.substr(kWallTimeLength, zone - kWallTimeLength));
  const auto offset = parse_offset(text.substr(zone));
  if (!wall_time || !fraction || !offset) return std::nullopt;
  // Local time is ahead of UTC by the offset, hence the minus: 12:00:00+02:00 is 10:00:00 UTC.
  return *wall_time + *fraction - *offset;
}

}  // namespace veltra
