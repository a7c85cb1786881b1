#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltra {

enum class BodyError {
  Interrupted,  // Cut short, or too slow.
  TooLarge,
  Busy,       // As many bodies as the server takes at once are coming in.
  Unwritten,  // Whoever it was handed to took no more of it.
};

// Takes a piece of a body as it comes; false to stop.
using BodyWriter = std::function<bool(std::string_view bytes)>;

struct PhoneRequest {
  std::string_view method;
  std::string_view target;  // The path and the query as they were sent.

  // For a POST alone, and once. Hands the body to `write` piece by piece as it comes, never more than
  // `limit` bytes in all, and gives its size once the whole of it was taken.
  std::function<std::expected<std::uintmax_t, BodyError>(std::size_t limit, const BodyWriter& write)>
      read_body;
};

struct PhoneResponse {
  int status;
  std::string content_type;
  std::string body;
};

// How many bodies may come at once, and how slow a peer may be before its connection is cut, so that
// whoever holds connections open without sending holds no thread and no room; a phone on a poor Wi-Fi
// still gets its photo through, and the answer to it.
struct PhoneServerLimits {
  // From the connection to the end of the headers; also to the end of a connection that owes no body.
  std::chrono::milliseconds headers{10'000};
  // Without a byte of a body: a phone's Wi-Fi may stall for a while.
  std::chrono::milliseconds silence{30'000};
  // A body, or what is left of it after an early answer, must come at this average rate once its first
  // seconds are past, and whole within its time.
  std::chrono::milliseconds body_grace{30'000};
  std::size_t body_bytes_per_second = 4 << 10;
  std::chrono::milliseconds body_time{600'000};
  std::size_t bodies = 32;  // Coming in at once.
};

// The HTTP server that phones talk to, on a free port of every interface. Each connection has a thread
// and carries one request, so that a browser's spare connections hold nothing up, and requests are
// handled side by side, each on its connection's thread. The request line and headers may take 64 KiB.
// When many are open, a new one pushes out the oldest of those that came before it and have not yet sent
// their headers or have their answer already. An answer given before the whole body came is sent at once, and
// the rest of the body is read and thrown away, so that a browser, which reads nothing before it has sent
// all, gets it.
class PhoneServer {
 public:
  // On the connection's thread, several at once.
  using Handler = std::function<PhoneResponse(const PhoneRequest&)>;

  // Listens by the time it returns. A failure is the system's reason.
  static Result<std::unique_ptr<PhoneServer>> start(Handler handler, PhoneServerLimits limits = {});

  // Cuts the connections that are left, and waits for their handlers.
  virtual ~PhoneServer() = default;

  virtual int port() const = 0;

  // Closes the port at once. Requests under way run to their end, and are not waited for.
  virtual void stop_listening() = 0;

  // Stopped, and with no request left.
  virtual bool finished() const = 0;
};

}  // namespace veltra
