#pragma once

#include "host/host.h"
#include "shell/window_thread.h"

namespace veltra::shell {

// The system's credential store. Where there is none, nothing is stored: never a file in clear.
class Keychain final : public CredentialStore {
 public:
  Keychain(WindowThread& window_thread, std::string service)
      : window_thread_(window_thread), service_(std::move(service)) {}

  Result<> open() override;
  std::optional<std::string> read(const std::string& user) override;
  Result<> write(const std::string& user, const std::string& password) override;
  void remove(const std::string& user) override;

 private:
  WindowThread& window_thread_;
  const std::string service_;
};

}  // namespace veltra::shell
