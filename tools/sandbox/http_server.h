#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sandbox/http.h"

namespace veltra::sandbox {

// HTTP on a free port of 127.0.0.1, with a thread for each connection. Any thread.
class HttpServer {
 public:
  // No response cuts the connection without a byte of answer.
  using Handler = std::function<std::optional<Response>(const Request&)>;

  // Is listening when it returns. Throws when no port can be had.
  explicit HttpServer(Handler handler);
  ~HttpServer();

  // "http://127.0.0.1:<port>"
  std::string origin() const;

  // Closing cuts the open connections, refuses new ones, and waits for the running handlers. The port
  // stays reserved.
  void open();
  void close();

 private:
  class Port;
  class Listener;

  const Handler handler_;
  const std::unique_ptr<Port> port_;
  std::mutex mutex_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace veltra::sandbox
