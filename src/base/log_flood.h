#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/log.h"

// Which warnings and errors go to the journal whole and which are only counted, so that whatever outside
// provokes them again and again cannot fill it, while the first lines of each kind stay there whole.
// Any thread.
namespace veltra {

class LogFlood {
 public:
  struct Due {
    LogLevel level;
    std::string line;  // With its count.
  };

  // A kind writes this many different lines a window; the same line, once a window.
  static constexpr std::size_t kLinesPerKind = 4;
  // Of one module (a target), followed at once; the lines of its further kinds are counted together, so
  // that a module whose messages vary, as the pages' do, hides no other module's lines.
  static constexpr std::size_t kMaxKinds = 64;

  explicit LogFlood(std::chrono::milliseconds window) : window_(window) {}

  // Whether to write `line`, whose kind is its target and message, and the number of the same lines
  // counted since it was last written (0 for a line new in its window); nothing when it is only counted.
  std::optional<std::uint64_t> admit(LogLevel level, const std::string& line, std::string_view kind,
                                     SteadyInstant now);

  // The counts whose window is over, taken out: " repeats=N" after a line for the same lines, " others=N"
  // after a kind for its other lines.
  std::vector<Due> take_due(SteadyInstant now);

  // Every count, whatever its window: for the end of the process.
  std::vector<Due> take_all();

 private:
  struct Written {
    SteadyInstant at;
    std::uint64_t counted = 0;  // The same line, since.
  };
  struct Kind {
    LogLevel level = LogLevel::Warn;  // The highest of those counted.
    std::map<std::string, Written, std::less<>> lines;
    SteadyInstant others_since;
    std::uint64_t others = 0;
  };

  std::vector<Due> take(std::optional<SteadyInstant> now);
  void forget_quiet(Kind& kind, SteadyInstant now);
  void count_other(Kind& kind, LogLevel level, SteadyInstant now);
  bool is_due(SteadyInstant since, std::optional<SteadyInstant> now) const {
    return !now || *now - since >= window_;
  }

  const std::chrono::milliseconds window_;
  std::mutex mutex_;
  std::map<std::string, Kind, std::less<>> kinds_;
  Kind unfollowed_;  // The lines of kinds beyond kMaxKinds.
};

}  // namespace veltra
