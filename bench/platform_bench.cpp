#include "figures.h"
#include "harness/connected.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// The longest chain is the file, an eye, then its lens or topography.
void open_files_over_a_slow_network() {
  constexpr auto kLatency = 50ms;
  constexpr double kChainMs = 3 * kLatency.count();
  std::vector<double> first_times;
  std::vector<double> later_times;
  for (int run = 0; run < 5; ++run) {
    Connected desk;
    desk.sign_in();
    desk.workstation.call("sync_wearers");
    desk.workstation.call("get_wearer_details", {{"wearerId", sandbox::kOrthoKChild.id}});
    desk.platform.set_latency(kLatency);
    const auto open = [&] { return desk.workstation.call("get_file_details", {{"fileId", "f1-1"}}); };
    first_times.push_back(bench::median_ms(1, open));
    later_times.push_back(bench::median_ms(1, open));
  }
  bench::report_against_floor("open a follow-up, 50 ms a request, downloading two topographies",
                              bench::median(first_times), kChainMs, 1.2);
  bench::report_against_floor("open it again", bench::median(later_times), kChainMs, 1.2);
}

void synchronise_a_large_practice() {
  Connected desk;
  desk.platform.add_wearers(20'000 - sandbox::kOpticianWearers);
  desk.sign_in();
  const auto synchronise = [&] { return desk.workstation.call("sync_wearers"); };
  bench::report("synchronise 20,000 new wearers", bench::median_ms(1, synchronise), 1000);
  bench::report("synchronise 20,000 unchanged wearers", bench::median_ms(3, synchronise), 1000);
}

}  // namespace
}  // namespace veltra

int main() {
  veltra::open_files_over_a_slow_network();
  veltra::synchronise_a_large_practice();
}
