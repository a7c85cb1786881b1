#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/guarded.h"
#include "platform/http.h"

namespace veltra {

// Sends requests, from any number of threads at once. Connections are kept 90 seconds for reuse, and
// certificates are checked.
class HttpClient {
 public:
  HttpClient();

  // Blocks until the answer is read, whatever its status. One attempt: see send_with_retry.
  HttpResult send(const HttpRequest& request);

  // Called after each exchange, on its thread, with its request and what came of it. Set before any
  // request is sent.
  using Observer = std::function<void(const HttpRequest&, const HttpResult&)>;
  void observe(Observer observer) { observer_ = std::move(observer); }

 private:
  // A libcurl handle owns its connections, and serves one thread at a time.
  using Handle = std::unique_ptr<void, void (*)(void*)>;

  Handle take_handle();

  Guarded<std::vector<Handle>> idle_handles_;
  Observer observer_;
};

}  // namespace veltra
