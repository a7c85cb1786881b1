/*
 * Runs commands on a core in the test's own process and hands back their replies as parsed JSON;
 * call() and rejection() turn the unexpected outcome into an exception.
 */
#include "harness/workstation.h"

#include "commands/areas.h"
#include "commands/dispatcher.h"
#include "config/data_folder.h"

namespace veltra {

Workstation::Workstation(Services services) : services_(std::move(services)), table_(workstation_commands()) {
  fs::create_directories(home / "Desktop");
  restart();
}

Result<Json> Workstation::try_call(Call call) {
  ASSIGN_OR_RETURN(const JsonText reply, run_command(table_, *core_, std::move(call)));
  return parse_json(reply.text()).value();
}

Json Workstation::call(std::string command, Json args) {
  Result<Json> reply = try_call({command, std::move(args)});
  if (!reply) throw std::runtime_error(command + " was rejected: " + reply.error());
  return *std::move(reply);
}

std::string Workstation::rejection(std::string command, Json args) {
  const Result<Json> reply = try_call({command, std::move(args)});
  if (reply) throw std::runtime_error(command + " was resolved: " + dump_json(*reply));
  return reply.error();
}

void Workstation::restart() {
  // The core is built on the state, so it goes first, and both are gone before a new state opens
  // the same home folder. On the call from the constructor both are still null and the resets do
  // nothing.
  core_.reset();
  state_.reset();
  state_ = init_app_state({home.path(), config_dir(home.path()), services_, host.host(), clock}).value();
  core_ = std::make_unique<Core>(*state_);
}

}  // namespace veltra
