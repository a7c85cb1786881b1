#pragma once

#include "host/host.h"
#include "shell/window_thread.h"

namespace veltra::shell {

// The clipboard, the opener and the network interfaces of the real desktop.
class Desktop final : public Clipboard, public Opener, public Network {
 public:
  explicit Desktop(WindowThread& window_thread) : window_thread_(window_thread) {}

  Result<std::optional<std::string>> read_png() override;
  Result<> open_file(const fs::path& file) override;
  Result<> reveal(const fs::path& file) override;
  std::vector<NetworkAddress> addresses() override;
  std::optional<std::string> route_to(const std::string& remote_ipv4) override;

 private:
  WindowThread& window_thread_;
};

}  // namespace veltra::shell
