/*
 * Opens and closes the workstation's side of a phone link: a session with a fresh token, a server
 * that answers for it, and a QR code that carries the address. The server's handler is given the
 * session slot itself, so a new session takes over without a new server or port. server_mutex_
 * guards the servers and their limits; the slot has a guard of its own.
 */
#include "phone/phone_upload.h"

#include <algorithm>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/log.h"
#include "phone/qr_code.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::phone_upload"};

// Written in hexadecimal this makes 64 digits, the exact length that
// WorkstationLink::check_workstation_url asks of a token.
constexpr std::size_t kTokenBytes = 32;

}  // namespace

Result<PhoneInvitation> PhoneUpload::start(PhoneAlbum album, const std::optional<std::string>& ip) {
  const std::vector<NetworkCandidate> networks = list_network_candidates(state_.host.network);
  if (networks.empty()) return fail("Ce poste n'est relié à aucun réseau local (Wi-Fi ou câble).");
  const auto asked = std::ranges::find(networks, ip.value_or(""), &NetworkCandidate::ip);
  const NetworkCandidate& network = asked == networks.end() ? networks.front() : *asked;
  ASSIGN_OR_RETURN(const int port, ensure_server());

  const std::string token = to_hex(random_bytes(kTokenBytes));
  session_.set(PhoneSession{token, std::move(album), state_.clock.steady_now() + kPhoneSessionLifetime});
  kLog.info("Envoi depuis le telephone ouvert",
            {{"ip", network.ip}, {"interface", network.interface_name}, {"port", port}});

  const std::string url = fmt::format("http://{}:{}/p/{}", network.ip, port, token);
  ASSIGN_OR_RETURN(std::string qr_svg, qr_code_svg(url));
  return PhoneInvitation{url, std::move(qr_svg), network.ip, networks};
}

void PhoneUpload::stop() {
  // Emptied before the mutex is taken, so the token is gone even while another thread is still
  // starting a server.
  session_.set(std::nullopt);

  const std::lock_guard lock(server_mutex_);
  if (!server_) return;
  server_->stop_listening();
  // The server stopped now joins the list after this sweep, so it is kept at least until the next
  // stop.
  std::erase_if(stopped_servers_, [](const auto& server) { return server->finished(); });
  stopped_servers_.push_back(std::move(server_));
  kLog.info("Envoi depuis le telephone ferme");
}

void PhoneUpload::limit_servers(const PhoneServerLimits& limits) {
  const std::lock_guard lock(server_mutex_);
  limits_ = limits;
}

Result<int> PhoneUpload::ensure_server() {
  const std::lock_guard lock(server_mutex_);
  if (!server_) {
    // A stop drops server_ but leaves started_ set: a later server must not clear what a stopped
    // one may still be writing.
    if (!started_) incoming_.clear();  // No photo of this run is coming in yet.
    auto started = PhoneServer::start(
        [this](const PhoneRequest& request) {
          return handle_phone_request(state_, session_, incoming_, request);
        },
        limits_);
    if (!started) return fail("Ouverture du réseau local impossible : {}", started.error());
    server_ = *std::move(started);
    started_ = true;
  }
  return server_->port();
}

}  // namespace veltra
