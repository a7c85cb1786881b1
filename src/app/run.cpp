#include "app/run.h"

#include <cstdlib>
#include <iostream>

#include "commands/areas.h"
#include "commands/dispatcher.h"
#include "config/journal.h"
#include "config/saved_credentials.h"
#include "shell/shell.h"
#include "shell/system.h"

namespace veltra {
namespace {

Host with_network(const Host& host, Network* network) {
  if (!network) return host;
  return {host.credentials, host.clipboard,      host.opener,   host.events,
          *network,         host.desktop_folder, host.installer};
}

}  // namespace

Program workstation_program(const std::optional<fs::path>& home) {
  return {.home = home, .shell = {.data_dir = config_dir(home)}, .commands = workstation_commands()};
}

Program phone_program(const std::optional<fs::path>& home) {
  return {.home = home,
          .shell = {.page = "mobile.html",
                    .title = "Orvane",
                    .size = {390, 844},
                    .minimum_size = {320, 560},
                    .instance_key = "com.tavrelis.quillmere-phone",
                    .data_dir = config_dir(home, "quillmere-phone"),
                    .credential_service = "quillmere-orvane-phone",
                    .user_agent_suffix = " Android",
                    .allows_camera = true,
                    .link_prefix = "orvane://"},
          .commands = phone_commands(),
          .watches_folders = false};
}

void run(int argc, char** argv, Program program, const Services& services) {
  start_log(program.shell.data_dir, std::cout, shell::open_shared_for_appending);
  shell::Shell shell(argc, argv, program.shell);
  // Before the state is built, so that it loads settings that no longer hold a password. The credential
  // store answers on this thread, which serves it meanwhile.
  CredentialStore& store = shell.host().credentials;
  shell.run_aside([&] {
    ConfigFile config(program.shell.data_dir, default_config(program.home));
    migrate_legacy_credentials(config, store, legacy_key_of_this_account());
  });

  const auto state = init_app_state({.home = program.home,
                                     .data_dir = program.shell.data_dir,
                                     .services = services,
                                     .host = with_network(shell.host(), program.network),
                                     .watches_folders = program.watches_folders});
  if (!state) std::_Exit(stop_start_up(state.error()));

  Core core(**state);
  Dispatcher dispatcher(std::move(program.commands), core);
  shell.run(dispatcher, services);

  // Every change was written when it was made, so a command still waiting on the network is not waited for.
  std::_Exit(EXIT_SUCCESS);
}

}  // namespace veltra
