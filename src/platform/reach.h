#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "platform/http.h"

namespace veltra {

// Whether the platform answered the last request made of it, at its API or its identity server, and
// whether the platform ended the session: its API refused the token of the last request that carried
// one (a 401 before the token's time), or its identity server refused to renew the session. Until told
// otherwise it counts as reachable and the session as taken.
// Any thread.
class PlatformReach {
 public:
  struct State {
    bool reachable = true;
    bool session_refused = false;
    bool operator==(const State&) const = default;
  };

  // `on_change` is called with the new state each time an exchange turns it over, on the thread of
  // that exchange, one call at a time and in the order of the turns. It must not make a request.
  PlatformReach(std::string api_base, std::string auth_base, std::function<void(State)> on_change);

  // Requests to other services, and those that never left (an unusable address), tell nothing.
  void note(const HttpRequest& request, const HttpResult& result);

  // The identity server refused to renew the session: it is refused until a token is taken again.
  void note_session_ended();

  bool reachable() const { return reachable_.load(); }
  bool session_refused() const { return session_refused_.load(); }

 private:
  // Under `telling_`.
  void turn_to(State after);

  const std::string api_base_;
  const std::string auth_base_;
  const std::function<void(State)> on_change_;
  std::atomic<bool> reachable_{true};
  std::atomic<bool> session_refused_{false};
  std::mutex telling_;
};

}  // namespace veltra
