#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "platform/http.h"

namespace veltra {

// Whether the platform answered the last request made of it, at its API or its identity server. Until a
// request has gone unanswered it counts as reachable. Any thread.
class PlatformReach {
 public:
  // `on_change` is called with the new value each time an exchange turns it over, on the thread of
  // that exchange, one call at a time and in the order of the turns. It must not make a request.
  PlatformReach(std::string api_base, std::string auth_base, std::function<void(bool)> on_change);

  // Requests to other services, and those that never left (an unusable address), tell nothing.
  void note(const HttpRequest& request, const HttpResult& result);

  bool reachable() const { return reachable_.load(); }

 private:
  bool is_platform(const std::string& url) const;

  const std::string api_base_;
  const std::string auth_base_;
  const std::function<void(bool)> on_change_;
  std::atomic<bool> reachable_{true};
  std::mutex telling_;
};

}  // namespace veltra
