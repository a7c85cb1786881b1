/*
 * Exposes the updater's check, download and install as three asynchronous commands, each handing
 * the updater's error back to the caller.
 */
#include "base/version.h"
#include "commands/areas.h"

namespace veltra {
namespace {

Reply check_update(Core& core) {
  ASSIGN_OR_RETURN(const auto release, core.updater.check());
  // Without a release the reply is empty, and the caller must read that as nothing to install.
  if (!release) return {};
  // A release without a date or notes still lists both members, as null.
  return Json{{"version", release->version},
              {"currentVersion", program_version()},
              {"date", or_null(release->date)},
              {"body", or_null(release->notes)}};
}

Reply download_update(Core& core) {
  RETURN_IF_ERROR(core.updater.download());
  return {};
}

Reply install_update(Core& core) {
  RETURN_IF_ERROR(core.updater.install());
  return {};
}

}  // namespace

void add_update_commands(CommandTable& table) {
  table.add("check_update", Kind::Async, check_update);
  table.add("download_update", Kind::Async, download_update);
  table.add("install_update", Kind::Async, install_update);
}

}  // namespace veltra
