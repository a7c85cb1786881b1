/*
 * Offers one command that clears the saved credentials on this workstation and replies with
 * success whatever the clearing returned.
 */
#include "commands/areas.h"
#include "config/saved_credentials.h"

namespace veltra {
namespace {

Reply forget_credentials(AppState& state) {
  std::ignore = clear_saved_credentials(state.config, state.host.credentials);
  return success();
}

}  // namespace

void add_settings_commands(CommandTable& table) {
  table.add("clear_saved_credentials", Kind::Sync, forget_credentials);
}

}  // namespace veltra
