#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The dates of exports, which carry no time zone and are never converted.
namespace veltra::formats {

constexpr std::string_view kIsoPattern = "%Y-%m-%dT%H:%M:%S";

struct DateTime {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
};

// Reads the whole text by a pattern of %Y (four digits) and %m, %d, %H, %M, %S (one or two). White space
// in the pattern stands for any run of it. The values are not checked against the calendar.
std::optional<DateTime> parse_datetime(std::string_view text, std::string_view pattern);

// "2024-03-07T14:05:09", then the microseconds unless they are 0, then `zone`. Nothing for a moment that
// does not exist or whose year is outside 1 to 9999.
std::optional<std::string> format_iso_datetime(const DateTime& moment, std::int64_t microseconds = 0,
                                               std::string_view zone = "");

// Reads by the pattern, and writes "2024-03-07T14:05:09" or "2024-03-07".
std::optional<std::string> to_iso_datetime(std::string_view text, std::string_view pattern);
std::optional<std::string> to_iso_date(std::string_view text, std::string_view pattern);

// The 1 to 6 digits after the point of a second.
std::optional<std::int64_t> parse_microseconds(std::string_view fraction);

}  // namespace veltra::formats
