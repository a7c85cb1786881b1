#include "commands/areas.h"

namespace veltra {

CommandTable workstation_commands() {
  CommandTable table;
  add_journal_commands(table);
  add_settings_commands(table);
  return table;
}

}  // namespace veltra
