#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltra {

enum class BodyError { Interrupted, TooLarge };

struct PhoneRequest {
  std::string_view method;
  std::string_view target;  // The path and the query as they were sent.

  // For a POST alone, and once. Never holds more than `limit` bytes, and never gives a body cut short.
  std::function<std::expected<std::string, BodyError>(std::size_t limit)> read_body;
};

struct PhoneResponse {
  int status;
  std::string content_type;
  std::string body;
};

// The HTTP server that phones talk to, on a free port of every interface. Each connection has a thread
// and carries one request, so that a browser's spare connections hold nothing up.
class PhoneServer {
 public:
  // Called from those threads: for one POST at a time, and for other methods beside it.
  using Handler = std::function<PhoneResponse(const PhoneRequest&)>;

  // Listens by the time it returns. A failure is the system's reason.
  static Result<std::unique_ptr<PhoneServer>> start(Handler handler);

  // Cuts the connections that are left, and waits for their handlers.
  virtual ~PhoneServer() = default;

  virtual int port() const = 0;

  // Closes the port at once. Requests under way run to their end, and are not waited for.
  virtual void stop_listening() = 0;

  // Stopped, and with no request left.
  virtual bool finished() const = 0;
};

}  // namespace veltra
