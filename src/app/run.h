#pragma once

#include <optional>

#include "commands/command_table.h"
#include "config/data_folder.h"
#include "config/services.h"
#include "host/host.h"
#include "shell/options.h"

namespace veltra {

// One of the programs built on the core and the shell.
struct Program {
  std::optional<fs::path> home;
  shell::Options shell;
  CommandTable commands;
  bool watches_folders = true;
  Network* network = nullptr;  // In place of the machine's own. Must outlive the run.
};

Program workstation_program(const std::optional<fs::path>& home = home_folder());

// The phone app in a window of a phone's size. It shares nothing with the workstation, so both can run at
// once.
Program phone_program(const std::optional<fs::path>& home = home_folder());

// Starts the program, shows its window, and ends the process: with status 0 once the window is closed
// or a running copy has been raised, with 101 when start-up stops.
[[noreturn]] void run(int argc, char** argv, Program program, const Services& services);

}  // namespace veltra
