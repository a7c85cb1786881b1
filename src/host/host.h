#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/result.h"

// What the core needs of a desktop. Every method may be called from any thread, and blocks until done.
namespace veltra {

// One password for each user of the program's service in the system's credential store.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // Fails when the system has no store at all.
  virtual Result<> open() = 0;
  virtual std::optional<std::string> read(const std::string& user) = 0;
  virtual Result<> write(const std::string& user, const std::string& password) = 0;
  virtual void remove(const std::string& user) = 0;
};

// A picture as 8-bit red, green, blue and alpha, row after row from the top. `pixels` holds at least
// width * height * 4 bytes, unless whoever made it got that wrong.
struct RgbaImage {
  std::size_t width = 0;
  std::size_t height = 0;
  std::string pixels;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // The picture on the clipboard; nothing when there is none, or when the clipboard cannot be read.
  virtual std::optional<RgbaImage> read_image() = 0;
};

class Opener {
 public:
  virtual ~Opener() = default;

  // With the system's default application.
  virtual Result<> open_file(const fs::path& file) = 0;

  // Selected in the system's file browser.
  virtual Result<> reveal(const fs::path& file) = 0;
};

// Carries events to the pages.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void send(std::string_view name, std::string payload_json) = 0;
};

struct NetworkAddress {
  std::string interface_name;
  std::string ipv4;
  bool point_to_point = false;  // A tunnel or a dial-up link.
};

class Network {
 public:
  virtual ~Network() = default;

  // The IPv4 addresses of the interfaces that are up, in the system's order.
  virtual std::vector<NetworkAddress> addresses() = 0;

  // The local address that the system would use to reach `remote_ipv4`. Sends nothing.
  virtual std::optional<std::string> route_to(const std::string& remote_ipv4) = 0;
};

class Installer {
 public:
  virtual ~Installer() = default;

  // Makes a verified package the program that the next start runs. A failure changes nothing.
  virtual Result<> install(const fs::path& package) = 0;
};

// The services outlive whoever is given them.
struct Host {
  CredentialStore& credentials;
  Clipboard& clipboard;
  Opener& opener;
  EventSink& events;
  Network& network;
  std::optional<fs::path> desktop_folder;
  Installer* installer = nullptr;  // Null where the program cannot replace itself.
};

}  // namespace veltra
