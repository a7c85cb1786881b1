#pragma once

#include <map>

#include "base/guarded.h"
#include "host/host.h"

// The host's services where there is no desktop.
namespace veltra {

// Forgets everything when the process ends.
class MemoryCredentials final : public CredentialStore {
 public:
  Result<> open() override { return {}; }
  std::optional<std::string> read(const std::string& user) override;
  Result<> write(const std::string& user, const std::string& password) override;
  void remove(const std::string& user) override;

 private:
  Guarded<std::map<std::string, std::string>> passwords_;
};

// No clipboard, nothing to open a file with, and no network interface.
class NoDesktop final : public Clipboard, public Opener, public Network {
 public:
  std::optional<RgbaImage> read_image() override { return std::nullopt; }
  Result<> open_file(const fs::path&) override { return fail("no desktop"); }
  Result<> reveal(const fs::path&) override { return fail("no desktop"); }
  std::vector<NetworkAddress> addresses() override { return {}; }
  std::optional<std::string> route_to(const std::string&) override { return std::nullopt; }
};

}  // namespace veltra
