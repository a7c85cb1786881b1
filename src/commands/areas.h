#pragma once

#include "commands/command_table.h"

namespace veltra {

// Every command of the workstation.
CommandTable workstation_commands();

// Each area's file holds its commands' bodies and their rows.
void add_journal_commands(CommandTable& table);
void add_settings_commands(CommandTable& table);

}  // namespace veltra
