#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include "base/files.h"
#include "base/json.h"
#include "config/services.h"

namespace veltra::faults {

struct Request {
  std::string command;
  Json args = Json::object();
};

// Whether a reply tells the user that the work is done.
bool is_success(const Result<Json>& reply);

// A running veltra-console, which works in its home folder. It is bound by file permissions even when
// the tests run as root. Whatever waits for it throws when it dies or hangs. One thread at a time.
class Console {
 public:
  Console(const fs::path& home, const Services& services);
  ~Console() { kill(); }
  Console(const Console&) = delete;

  void send(const Request& request);
  void send_line(std::string line);

  // The next reply, events being skipped: its value, or the text that rejects the call.
  Result<Json> receive();

  Result<Json> try_call(const Request& request);

  // Throws when the call is rejected.
  Json call(std::string command, Json args = Json::object());

  // From now on no file can be written beyond that size, as on a disk that fills up.
  void limit_file_size(rlim_t bytes);

  // Without warning. Gives the reply that was already on its way, if any.
  std::optional<Result<Json>> kill();

  // Ends the input and gives the exit code. Throws on a crash, or on a reply that nobody waited for.
  int finish();

 private:
  std::optional<std::string> read_line();
  std::optional<Result<Json>> read_reply();
  int reap();
  [[noreturn]] void give_up(std::string_view reason) const;

  const fs::path errors_file_;
  pid_t pid_ = 0;
  int socket_ = -1;
  std::string unread_;
};

}  // namespace veltra::faults
