#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <type_traits>

#include "commands/arguments.h"
#include "commands/core.h"
#include "commands/reply.h"

namespace veltra {

enum class Kind {
  Sync,   // Local work: runs alone, in the order of the calls.
  Async,  // May wait on the network or on a large file: runs beside the others.
};

struct Command {
  Kind kind;
  std::function<Reply(Core&, Call&)> run;
};

// The commands that the pages can call, by name.
class CommandTable {
 public:
  // The body takes AppState& or Core&, then one parameter for each key. The parameters' types say how
  // the arguments are decoded; the first that does not decode rejects the call.
  //
  //   Reply log_event(AppState&, const std::string& level, const std::string& message);
  //   table.add("log_event", Kind::Sync, log_event, "level", "message");
  template <class State, class... Parameters, class... Keys>
  void add(std::string name, Kind kind, Reply (*body)(State&, Parameters...), Keys... keys) {
    static_assert(sizeof...(Parameters) == sizeof...(Keys), "one key for each parameter");
    const auto run = [=](Core& core, [[maybe_unused]] Call& call) {
      const auto take_and_run = [&](auto... values) -> Reply {
        Result<> taken;
        ((taken = taken ? take_argument(call, keys, values) : taken), ...);
        RETURN_IF_ERROR(taken);
        return body(state_of<State>(core), std::move(values)...);
      };
      return take_and_run(std::decay_t<Parameters>{}...);
    };
    insert(std::move(name), {kind, run});
  }

  // For a body that reads the call's bytes and headers itself.
  void add_raw(std::string name, Kind kind, Reply (*body)(AppState&, const Call&));

  // Null when there is no command of exactly that name.
  const Command* find(std::string_view name) const;

  std::vector<std::string> names() const;

  // A table of these commands alone, which must all exist.
  CommandTable only(std::span<const std::string_view> names) const;

 private:
  template <class State>
  static State& state_of(Core& core) {
    if constexpr (std::is_same_v<State, Core>) {
      return core;
    } else {
      return core.state;
    }
  }

  void insert(std::string name, Command command);

  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace veltra
