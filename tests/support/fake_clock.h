#pragma once

#include <vector>

#include "base/clock.h"
#include "base/guarded.h"

namespace veltra {

// Starts at the real time and moves only when told to. Sleeping moves it, at once.
class FakeClock final : public Clock {
 public:
  Instant now() const override { return now_.get(); }
  SteadyInstant steady_now() const override { return SteadyInstant(now().time_since_epoch()); }

  void sleep(std::chrono::milliseconds duration) override {
    sleeps.with([&](auto& all) { all.push_back(duration); });
    advance(duration);
  }

  void advance(std::chrono::milliseconds duration) {
    now_.with([&](Instant& now) { now += duration; });
  }

  Guarded<std::vector<std::chrono::milliseconds>> sleeps;

 private:
  Guarded<Instant> now_{std::chrono::system_clock::now()};
};

}  // namespace veltra
