#pragma once

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <type_traits>
#include <vector>

// A benchmark prints one line for each figure, and run.mjs gathers them into one table.
namespace veltra::bench {

inline double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// The median time of `work` over `runs` runs, in milliseconds.
template <class Work>
double median_ms(int runs, Work&& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
    } else {
      benchmark::DoNotOptimize(work());
    }
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return median(std::move(times));
}

// A figure that should stay under a fixed budget.
inline void report(std::string_view name, double value, double budget, std::string_view unit = "ms") {
  fmt::print("FIGURE\t{}\t{}\t{}\t{}\t1\n", name, unit, value, budget);
}

// A time that should stay within `factor` times a floor measured in the same run.
inline void report_against_floor(std::string_view name, double ms, double floor_ms, double factor) {
  fmt::print("FIGURE\t{}\tms\t{}\t{}\t{}\n", name, ms, floor_ms, factor);
}

}  // namespace veltra::bench
