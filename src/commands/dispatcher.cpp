/*
 * Turns an envelope into a call, picks the thread that runs it and hands its reply to the caller's
 * callback. Each envelope first passes through the one-thread queue, which runs synchronous
 * commands itself and only passes the asynchronous ones on.
 */
#include "commands/dispatcher.h"

#include "base/log.h"
#include "commands/envelope.h"

namespace veltra {

Reply run_command(const CommandTable& table, Core& core, Call call) {
  constexpr Logger kLog{"orvane_veltra_lib::commands"};
  const Command* command = table.find(call.command);
  if (command == nullptr) return fail("Command {} not found", call.command);
  try {
    return command->run(core, call);
  } catch (const std::exception& error) {
    // The exception's text may quote a path or a document, so it stays out of the journal.
    kLog.error("Commande interrompue", {{"command", call.command}});
    return fail("Erreur interne : {}", error.what());
  }
}

void Dispatcher::dispatch_command(std::string envelope, Respond respond) {
  in_order_.post([this, envelope = std::move(envelope), respond = std::move(respond)]() mutable {
    Result<Call> call = parse_call(envelope);
    if (!call) return respond(fail(call.error()));

    // Looked up before the next statement moves the call away and empties its name.
    const Command* command = table_.find(call->command);
    auto task = [this, call = *std::move(call), respond = std::move(respond)]() mutable {
      respond(run_command(table_, core_, std::move(call)));
    };
    if (command != nullptr && command->kind == Kind::Async) {
      workers_.post(std::move(task));
    } else {
      // An unknown name also runs here, and run_command turns it into a rejection.
      task();
    }
  });
}

}  // namespace veltra
