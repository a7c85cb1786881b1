/*
 * Gives the real clock behind the `Clock` interface, and turns instants into Unix seconds and then
 * into text by a strftime pattern.
 */
#include "base/clock.h"

#include <fmt/chrono.h>

#include <ctime>
#include <thread>

namespace veltra {
namespace {

class SystemClock final : public Clock {
 public:
  Instant now() const override { return std::chrono::system_clock::now(); }
  SteadyInstant steady_now() const override { return std::chrono::steady_clock::now(); }
  void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

std::string format_time(const std::tm& time, const char* pattern) {
  // A result that does not fit makes strftime return 0, which gives an empty string.
  char text[128];
  return {text, std::strftime(text, sizeof text, pattern, &time)};
}

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

std::int64_t unix_seconds(Instant instant) {
  // Rounds towards the past: half a second before 1970 gives -1, where a plain cast would give 0.
  return std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count();
}

std::string format_utc(Instant instant, const char* pattern) {
  return format_time(fmt::gmtime(static_cast<std::time_t>(unix_seconds(instant))), pattern);
}

std::string format_local(Instant instant, const char* pattern) {
  return format_time(fmt::localtime(static_cast<std::time_t>(unix_seconds(instant))), pattern);
}

}  // namespace veltra
