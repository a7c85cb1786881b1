#pragma once

#include <chrono>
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

// How slow a peer may be before its connection is cut, so that whoever holds connections open without
// sending holds no thread and no turn.
struct PhoneServerLimits {
  // From the connection to the end of the headers; also for the rest of a body after the answer.
  std::chrono::milliseconds headers{10'000};
  // A body must come at this average rate, once its first seconds are past.
  std::chrono::milliseconds body_grace{5'000};
  std::size_t body_bytes_per_second = 32 << 10;
};

// The HTTP server that phones talk to, on a free port of every interface. Each connection has a thread
// and carries one request, so that a browser's spare connections hold nothing up. The request line and
// headers may take 64 KiB. When many are open, a new one pushes out the oldest that has not yet sent its
// headers or has its answer already.
class PhoneServer {
 public:
  // Takes the POSTs one at a time on one thread, in the order they came, so that a single body is held
  // at once; other methods are taken on their connection's thread, beside them.
  using Handler = std::function<PhoneResponse(const PhoneRequest&)>;

  // Whether a POST may wait for its turn. One that may not is handled at once on its connection's
  // thread, where its body cannot be read: so that whoever is refused anyway holds no thread while a
  // slow photo has the turn. Empty lets every POST wait.
  using TurnFilter = std::function<bool(const PhoneRequest&)>;

  // Listens by the time it returns. A failure is the system's reason.
  static Result<std::unique_ptr<PhoneServer>> start(Handler handler, PhoneServerLimits limits = {},
                                                    TurnFilter takes_turn = {});

  // Cuts the connections that are left, and waits for their handlers.
  virtual ~PhoneServer() = default;

  virtual int port() const = 0;

  // Closes the port at once. Requests under way run to their end, and are not waited for.
  virtual void stop_listening() = 0;

  // Stopped, and with no request left.
  virtual bool finished() const = 0;
};

}  // namespace veltra
