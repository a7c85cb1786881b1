#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>

#include "base/clock.h"
#include "config/services.h"
#include "sandbox/http_server.h"
#include "sandbox/practice.h"
#include "sandbox/records.h"
#include "sandbox/services/routes.h"
#include "sandbox/traffic.h"

namespace veltra::sandbox {

struct SandboxOptions {
  // Read at the start when it exists, and replaced at each change. None keeps the state in memory.
  std::filesystem::path state_file;
  Clock* clock = &system_clock();
};

// The laboratory's services, over real HTTP on loopback, holding the made-up practice. Faults, latency
// and the record of requests are those of Traffic. Any thread.
//
//   Sandbox sandbox;
//   Workstation workstation(sandbox.services());
//   workstation.call("orvane_login", {{"username", kOptician.username}, {"password", kOptician.password}});
class Sandbox : public Traffic {
 public:
  // Is listening when it returns. Throws when the state file cannot be read or written.
  explicit Sandbox(SandboxOptions options = {});
  ~Sandbox();

  Services services() const;

  // Offline, open connections are cut and new ones refused. It comes back at the same address.
  void set_offline(bool offline);

  // For the access tokens to come; 300 s at first.
  void set_token_lifetime(std::chrono::seconds lifetime);

  // The services refuse the tokens given so far.
  void expire_access_tokens();
  void revoke_refresh_tokens();

  // An access token, without a request.
  std::string access_token(const User& user);

  // Whatever value a lens is sent with for this "lens:param:…", the platform stores `value`.
  void force_lens_parameter(const std::string& name, double value);

  // Gives the optician that many more wearers, without files.
  void add_wearers(int count);

  // A copy of the state that records.h describes, and a change to it behind the client's back.
  Json state() const;
  void edit(const std::function<void(Json& state)>& change);

 private:
  Response answer(const Request& request);
  void save() const;

  const SandboxOptions options_;
  const std::filesystem::path uploads_dir_;  // Beside the state file, or temporary.
  mutable std::mutex state_mutex_;
  Json state_;
  HttpServer server_;
};

}  // namespace veltra::sandbox
