#pragma once

#include "host/host.h"

namespace veltra::shell {

// The machine's own network interfaces. It needs neither a window nor an event loop, so that the
// console lists them as the window does. Any thread.
class MachineNetwork final : public Network {
 public:
  std::vector<NetworkAddress> addresses() override;
  std::optional<std::string> route_to(const std::string& remote_ipv4) override;
};

}  // namespace veltra::shell
