#pragma once

#include <QCoreApplication>
#include <atomic>

#include "host/host.h"
#include "shell/window_thread.h"

namespace veltra::shell {

// The clipboard, the opener, the network interfaces and the installer of the real desktop.
class Desktop final : public Clipboard, public Opener, public Network, public Installer {
 public:
  explicit Desktop(WindowThread& window_thread) : window_thread_(window_thread) {}

  std::optional<RgbaImage> read_image() override;
  Result<> open_file(const fs::path& file) override;
  Result<> reveal(const fs::path& file) override;
  std::vector<NetworkAddress> addresses() override;
  std::optional<std::string> route_to(const std::string& remote_ipv4) override;
  Result<> install(const fs::path& package) override;

  // Once the window has closed: starts the program again, unless a running installer will.
  void restart(const QStringList& arguments) const;

 private:
  WindowThread& window_thread_;
  std::atomic<bool> installer_restarts_ = false;

  // Read at the start: once an update has replaced the file, the system names the deleted one.
  const QString program_ = QCoreApplication::applicationFilePath();
};

}  // namespace veltra::shell
