#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace veltra {

using Instant = std::chrono::system_clock::time_point;
using SteadyInstant = std::chrono::steady_clock::time_point;

// The time, and waiting. Passed in wherever either is needed, so that tests never wait. Any thread.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
  virtual SteadyInstant steady_now() const = 0;  // For lifetimes: setting the date does not move it.
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The real one.
Clock& system_clock();

std::int64_t unix_seconds(Instant instant);

// By a strftime pattern.
std::string format_utc(Instant instant, const char* pattern = "%Y-%m-%dT%H:%M:%SZ");
std::string format_local(Instant instant, const char* pattern);

}  // namespace veltra
