#pragma once

#include <stdexcept>

#include "base/guarded.h"
#include "host/headless.h"

namespace veltra {

// The system's credential store, or a system that has none.
class FakeCredentials final : public CredentialStore {
 public:
  bool missing = false;

  Result<> open() override { return missing ? fail("no keyring") : Result<>{}; }
  std::optional<std::string> read(const std::string& user) override { return memory_.read(user); }
  Result<> write(const std::string& user, const std::string& password) override {
    return missing ? fail("no keyring") : memory_.write(user, password);
  }
  void remove(const std::string& user) override { memory_.remove(user); }

 private:
  MemoryCredentials memory_;
};

// A desktop that a test sets up, and that remembers what it was asked.
class FakeHost final : Clipboard, Opener, EventSink, Network {
 public:
  struct Event {
    std::string name;
    std::string payload_json;
  };

  Host host() { return {credentials, *this, *this, *this, *this}; }

  FakeCredentials credentials;
  std::optional<RgbaImage> clipboard_image;
  bool clipboard_throws = false;  // As a reader would whose window is gone.
  std::vector<NetworkAddress> network_addresses;
  std::optional<std::string> routed_address;
  bool opener_refuses = false;  // As a desktop that has no application or browser for the file.

  Guarded<std::vector<fs::path>> shown_files;  // Opened or revealed.
  Guarded<std::vector<Event>> events;

 private:
  std::optional<RgbaImage> read_image() override {
    if (clipboard_throws) throw std::runtime_error("fenetre fermee");
    return clipboard_image;
  }
  std::vector<NetworkAddress> addresses() override { return network_addresses; }
  std::optional<std::string> route_to(const std::string&) override { return routed_address; }
  Result<> reveal(const fs::path& file) override { return open_file(file); }

  Result<> open_file(const fs::path& file) override {
    if (opener_refuses) return fail("no application");
    if (!is_file(file)) return fail("no such file");
    shown_files.with([&](auto& files) { files.push_back(file); });
    return {};
  }

  void send(std::string_view name, std::string payload_json) override {
    events.with([&](auto& all) { all.push_back({std::string(name), std::move(payload_json)}); });
  }
};

}  // namespace veltra
