#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "phone/networks.h"
#include "phone/phone_session.h"

namespace veltra {

constexpr std::chrono::seconds kPhoneSessionLifetime{900};

// What the workstation shows to a phone.
struct PhoneInvitation {
  std::string url;
  std::string qr_svg;
  std::string ip;
  std::vector<NetworkCandidate> networks;
};

// The workstation's end of the phone link: at most one session, and a server for as long as it is open.
// Any thread.
class PhoneUpload {
 public:
  explicit PhoneUpload(AppState& state) : state_(state) {}

  // Replaces the session, whose token stops working; the port stays. An `ip` that is not one of the
  // workstation's gives way to the likeliest.
  Result<PhoneInvitation> start(PhoneAlbum album, const std::optional<std::string>& ip);

  // Nothing listens afterwards. A photo on its way is still stored, and is not waited for.
  void stop();

  // For the servers started afterwards.
  void limit_servers(const PhoneServerLimits& limits);

 private:
  Result<int> ensure_server();

  AppState& state_;
  PhoneSessionSlot session_;
  IncomingPhotos incoming_{state_.data_dir / "phone-uploads"};  // Outlives the servers that write there.

  std::mutex server_mutex_;
  PhoneServerLimits limits_;
  bool started_ = false;
  std::unique_ptr<PhoneServer> server_;
  std::vector<std::unique_ptr<PhoneServer>> stopped_servers_;  // Kept until their last request ends.
};

}  // namespace veltra
