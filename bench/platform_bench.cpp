/*
 * Times the workstation against a sandbox platform. Opening a file is compared with the bare
 * requests that it cannot do without, on a network slowed on purpose, and synchronising a large
 * practice is held to a fixed budget.
 */
#include "figures.h"
#include "harness/connected.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// The bare requests, one after the other: the file, an eye, then what hangs on the eye.
double chain_ms(const Api& api, const char* last_link) {
  return bench::median_ms(1, [&] {
    for (const char* link : {"/files/f1-1", "/eyes/eye-f1-1-right", last_link}) api.get(link, 10s).value();
  });
}

void open_files_over_a_slow_network() {
  std::vector<double> first_times, first_floors, later_times, later_floors;
  for (int run = 0; run < 5; ++run) {
    // A new desk for each run, since a file is opened for the first time only once. The latency
    // comes after the sign-in and the synchronisation, so the preparation stays quick.
    Connected desk;
    desk.sign_in();
    desk.workstation.call("sync_wearers");
    desk.workstation.call("get_wearer_details", {{"wearerId", sandbox::kOrthoKChild.id}});
    desk.platform.set_latency(50ms);
    const auto open = [&] { return desk.workstation.call("get_file_details", {{"fileId", "f1-1"}}); };
    first_times.push_back(bench::median_ms(1, open));
    later_times.push_back(bench::median_ms(1, open));

    const Api api = desk.workstation.state().auth.api().value();
    // Three requests of 50 ms each make a floor of at least 150 ms, so the factor 1.2 leaves about
    // 30 ms for the rest.
    first_floors.push_back(chain_ms(api, "/topographies/topo-f1-1-right"));
    later_floors.push_back(chain_ms(api, "/lenses/lens-f1-1-right"));
  }
  bench::report_against_floor("open a follow-up, 50 ms a request, downloading two topographies",
                              bench::median(first_times), bench::median(first_floors), 1.2);
  bench::report_against_floor("open it again", bench::median(later_times), bench::median(later_floors), 1.2);
}

void synchronise_a_large_practice() {
  Connected desk;
  // The sandbox already holds some wearers, so only the difference is added.
  desk.platform.add_wearers(20'000 - sandbox::kOpticianWearers);
  desk.sign_in();
  const auto synchronise = [&] { return desk.workstation.call("sync_wearers"); };
  // One run only: after it, the wearers are no longer new.
  bench::report("synchronise 20,000 new wearers", bench::median_ms(1, synchronise), 1000);
  bench::report("synchronise 20,000 unchanged wearers", bench::median_ms(3, synchronise), 1000);
}

}  // namespace
}  // namespace veltra

int main() {
  veltra::open_files_over_a_slow_network();
  veltra::synchronise_a_large_practice();
}
