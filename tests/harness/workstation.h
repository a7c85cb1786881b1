#pragma once

#include <memory>

#include "commands/command_table.h"
#include "support/fake_clock.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace veltra {

// The whole core in a home folder of its own, driven through its commands as the pages drive it.
class Workstation {
 public:
  explicit Workstation(Services services = {});

  // What the page would get. Any thread.
  Result<Json> try_call(Call call);

  // The value that resolves the call. Throws, which fails the test, when the call is rejected.
  Json call(std::string command, Json args = Json::object());

  // The text that rejects the call. Throws when the call is resolved.
  std::string rejection(std::string command, Json args = Json::object());

  // Ends the core and starts it again on the same home and credential store.
  void restart();

  AppState& state() { return *state_; }
  Core& core() { return *core_; }

  LogCapture log;
  TempDir home;  // Its Desktop is the watched folder.
  FakeHost host;
  FakeClock clock;

 private:
  const Services services_;
  const CommandTable table_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<Core> core_;
};

}  // namespace veltra
