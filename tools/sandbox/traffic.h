#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/http.h"

namespace veltra::sandbox {

constexpr int kAlways = std::numeric_limits<int>::max();

// What goes wrong with chosen requests. Faults are tried in the order they were injected, and a request
// meets the first one that matches it and is not used up.
//
//   sandbox.inject({.method = "POST", .path = "/eyes/*-right/topographies", .times = 2, .status = 503});
//
// An HTTP client sends a request again by itself when a reused connection dies without a byte of answer:
// to make a request fail for certain by `cut` or `lose_answer`, give `times = kAlways`.
struct Fault {
  std::string method = "*";
  std::string path = "**";  // See match_path.
  int skip = 0;             // Matching requests to let through first.
  int times = 1;

  // The service never sees the request.
  int status = 0;    // Answered instead, with `body`.
  bool cut = false;  // The connection is closed.

  // The service does its work, and then:
  bool lose_answer = false;         // the connection is closed;
  std::optional<std::string> body;  // this takes the place of the answer's body;
  Json patch;                       // this is merged into the answer's body, where null removes a key.

  // Whatever comes of the request comes late.
  std::chrono::milliseconds delay{0};
  bool hold = false;  // Until release().
};

// The way between the client and the services: records what goes by and spoils what it is told to.
// Any thread.
class Traffic {
 public:
  void inject(Fault fault);

  // Also releases what is held.
  void clear_faults();

  // Lets go every answer that is being held or delayed.
  void release();

  // Added to every request.
  void set_latency(std::chrono::milliseconds latency);

  // The latest requests that match, oldest first; those that met a fault are among them.
  std::vector<Request> requests(std::string_view method = "*", std::string_view path = "**") const;
  void clear_requests();

  // Waits until `count` such requests have been served, their answers being perhaps still held. False
  // after ten seconds.
  bool wait_for(std::string_view method, std::string_view path, std::size_t count = 1) const;

 protected:
  // What the client gets for a request; nothing for a cut connection.
  std::optional<Response> carry(const Request& request, const std::function<Response()>& serve);

  // While the way is down, no answer gets through.
  void set_down(bool down);

 private:
  Fault take_fault(const Request& request);

  // False when the way went down meanwhile.
  bool record_and_wait(const Request& request, const Fault& fault);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Fault> faults_;
  std::deque<Request> requests_;
  std::chrono::milliseconds latency_{0};
  int releases_ = 0;
  bool down_ = false;
};

}  // namespace veltra::sandbox
