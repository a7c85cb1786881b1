/*
 * Decides whether a line is written now or only counted, and later turns the counts into lines.
 * admit files each line under its kind, and limits both the lines of a kind and the kinds of a
 * module; what exceeds a limit goes to a shared count. take_due and take_all both use take. One
 * mutex guards all this state, and the private helpers that touch it expect it held.
 */
#include "base/log_flood.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

namespace veltra {

constexpr std::string_view kUnfollowed = "orvane_veltra_lib::log: Lignes d'autres sortes non ecrites";

std::optional<std::uint64_t> LogFlood::admit(LogLevel level, const std::string& line, std::string_view kind,
                                             SteadyInstant now) {
  const std::lock_guard lock(mutex_);
  auto known = kinds_.find(kind);
  // A module's kinds, which sort together, as a kind begins with its module's target.
  const std::size_t colon = kind.find(": ");
  // Keeps the ": " in the prefix, so that the module "a::b" does not take in the kinds of "a::bc".
  const std::string_view target = colon == kind.npos ? kind : kind.substr(0, colon + 2);
  const auto module_kinds = [&] {
    auto first = kinds_.lower_bound(target);
    auto last = first;
    while (last != kinds_.end() && last->first.starts_with(target)) ++last;
    return std::pair{first, last};
  };
  const auto followed = [&] {
    const auto [first, last] = module_kinds();
    return static_cast<std::size_t>(std::distance(first, last));
  };
  if (known == kinds_.end() && followed() >= kMaxKinds) {
    // Makes room only when a new kind meets the limit. A kind goes once its windows are over and
    // nothing counted is left, so no count is lost.
    for (auto [entry, last] = module_kinds(); entry != last;) {
      forget_quiet(entry->second, now);
      const bool quiet = entry->second.lines.empty() && entry->second.others == 0;
      entry = quiet ? kinds_.erase(entry) : std::next(entry);
    }
  }
  if (known == kinds_.end() && followed() >= kMaxKinds) {
    count_other(unfollowed_, level, now);
    return std::nullopt;
  }
  if (known == kinds_.end()) known = kinds_.emplace(kind, Kind{.level = level}).first;

  Kind& lines = known->second;
  auto seen = lines.lines.find(line);
  if (seen == lines.lines.end()) {
    // Lines whose window is over free their places first; a fifth different line within the window
    // is then only counted.
    forget_quiet(lines, now);
    if (lines.lines.size() >= kLinesPerKind) {
      count_other(lines, level, now);
      return std::nullopt;
    }
    lines.lines.emplace(line, Written{now});
    return 0;
  }
  // With a window of 10 s, a line written at 0 s is counted at 3 s and 7 s, then written at 12 s
  // with 2 repeats, unless take_due took them before.
  if (now - seen->second.at < window_) {
    ++seen->second.counted;
    return std::nullopt;
  }
  seen->second.at = now;
  return std::exchange(seen->second.counted, 0);
}

std::vector<LogFlood::Due> LogFlood::take_due(SteadyInstant now) {
  return take(now);
}

std::vector<LogFlood::Due> LogFlood::take_all() {
  return take(std::nullopt);
}

// Without a time, every count is due.
std::vector<LogFlood::Due> LogFlood::take(std::optional<SteadyInstant> now) {
  std::vector<Due> due;
  const auto take_others = [&](Kind& kind, std::string_view name) {
    if (kind.others == 0 || !is_due(kind.others_since, now)) return;
    due.push_back({kind.level, fmt::format("{} others={}", name, std::exchange(kind.others, 0))});
  };
  const std::lock_guard lock(mutex_);
  for (auto& [name, kind] : kinds_) {
    for (auto& [line, written] : kind.lines) {
      if (written.counted == 0 || !is_due(written.at, now)) continue;
      due.push_back({kind.level, fmt::format("{} repeats={}", line, std::exchange(written.counted, 0))});
      // The line goes out again with its count, so its window starts anew.
      if (now) written.at = *now;
    }
    take_others(kind, name);
  }
  take_others(unfollowed_, kUnfollowed);
  return due;
}

void LogFlood::forget_quiet(Kind& kind, SteadyInstant now) {
  // A line with a pending count stays until take has reported it.
  std::erase_if(kind.lines, [&](const auto& entry) {
    return entry.second.counted == 0 && now - entry.second.at >= window_;
  });
}

void LogFlood::count_other(Kind& kind, LogLevel level, SteadyInstant now) {
  // The window of the others runs from the first one counted since the last report.
  if (kind.others == 0) kind.others_since = now;
  ++kind.others;
  kind.level = std::max(kind.level, level);
}

}  // namespace veltra
