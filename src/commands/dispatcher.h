#pragma once

#include <functional>

#include "base/task_pool.h"
#include "commands/command_table.h"

namespace veltra {

// Runs a call on this thread and gives its one reply, whatever the command throws.
Reply run_command(const CommandTable& table, Core& core, Call call);

// Runs calls off the caller's thread, so that no command can freeze the window.
class Dispatcher {
 public:
  using Respond = std::move_only_function<void(Reply)>;

  Dispatcher(CommandTable table, Core& core) : table_(std::move(table)), core_(core) {}

  // Takes a call in the form of envelope.h and returns at once. `respond` is called exactly once, on a worker
  // thread. A call starts only after every synchronous command that came before it has ended.
  void dispatch_command(std::string envelope, Respond respond);

 private:
  static constexpr std::size_t kMaxWorkers = 256;

  const CommandTable table_;
  Core& core_;
  TaskPool workers_{kMaxWorkers};
  TaskPool in_order_{1};  // Last, so that it ends first: it posts to the workers.
};

}  // namespace veltra
