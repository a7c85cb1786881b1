#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace veltra {

// Coarser than an Instant, whose nanoseconds end in the year 2262.
using FarInstant = std::chrono::sys_time<std::chrono::microseconds>;

// A whole date and time, such as "2024-05-01T09:30:00.250+02:00". The T may be a blank, and T and Z
// may be in lower case. Nothing for a day or an hour that does not exist.
std::optional<FarInstant> parse_rfc3339(std::string_view text);

}  // namespace veltra
