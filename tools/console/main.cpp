// The core and its commands without a window, for scripts, crash tests and benchmarks. One JSON object
// a line, each call answered before the next is read:
//
//   in   {"command": "get_local_file", "args": {"id": "local_1"}}
//   in   {"command": "prepare_share_bytes", "body": "<base64>", "headers": {}}
//   out  {"resolved": <value>}   or   {"rejected": "<text>"}
//   out  {"event": "phone-photo", "payload": {...}}            at any time
//
// It has no clipboard and no opener, keeps credentials in memory, and sees the machine's network
// interfaces as the window does.

#include <iostream>
#include <mutex>

#include "commands/areas.h"
#include "commands/dispatcher.h"
#include "commands/envelope.h"
#include "config/data_folder.h"
#include "config/journal.h"
#include "host/headless.h"

#ifdef VELTRA_MACHINE_NETWORK
#include "shell/machine_network.h"
#endif

namespace veltra {
namespace {

class Output final : public EventSink {
 public:
  void send(std::string_view name, std::string payload_json) override {
    write(event_line(name, payload_json));
  }

  void write(const std::string& line) {
    const std::lock_guard lock(mutex_);
    std::cout << line << std::endl;
  }

 private:
  std::mutex mutex_;
};

std::optional<Services> parse_options(std::span<char*> words) {
  Services services;
  for (; words.size() >= 2; words = words.subspan(2)) {
    const std::string_view option = words[0];
    if (option != "--auth-base" && option != "--api-base") break;
    (option == "--auth-base" ? services.auth_base : services.api_base) = words[1];
  }
  return words.empty() ? std::optional(services) : std::nullopt;
}

int run_console(const Services& services) {
  const auto home = home_folder();
  start_log(config_dir(home), std::cerr);

  MemoryCredentials credentials;
  NoDesktop desktop;
#ifdef VELTRA_MACHINE_NETWORK
  shell::MachineNetwork network;
#else
  Network& network = desktop;
#endif
  Output output;
  const auto state =
      init_app_state({home, config_dir(home), services, {credentials, desktop, desktop, output, network}});
  if (!state) return stop_start_up(state.error());

  Core core(**state);
  const CommandTable table = workstation_commands();
  for (std::string line; std::getline(std::cin, line);) {
    Result<Call> call = parse_call(line);
    output.write(reply_line(call ? run_command(table, core, *std::move(call)) : fail(call.error())));
  }
  return 0;
}

}  // namespace
}  // namespace veltra

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::cerr.tie(nullptr);
  const auto services = veltra::parse_options({argv + 1, argv + argc});
  if (services) return veltra::run_console(*services);
  std::cerr << "usage: veltra-console [--auth-base URL] [--api-base URL]\n";
  return 2;
}
