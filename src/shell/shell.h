#pragma once

#include <functional>
#include <memory>

#include "commands/dispatcher.h"
#include "config/services.h"
#include "host/host.h"
#include "shell/options.h"

namespace veltra::shell {

// The desktop around the core: one window with the pages, and the host's services. One for the process,
// used from the main thread. When the desktop cannot be reached, the process ends as a stopped start-up.
class Shell {
 public:
  Shell(int& argc, char** argv, Options options);
  ~Shell();

  // Stays safe to call after `run` has returned, for the commands still under way.
  Host host();

  // Runs `work` on a thread of its own while this one answers what it asks of the desktop, such as the
  // credential store, and returns once it has finished. For the start-up, before the window opens.
  void run_aside(const std::function<void()>& work);

  // Shows the window until it is closed. When a copy is already running, raises that one instead.
  void run(Dispatcher& dispatcher, const Services& services);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace veltra::shell
