#include "commands/areas.h"

namespace veltra {

CommandTable workstation_commands() {
  CommandTable table;
  add_attachment_commands(table);
  add_auth_commands(table);
  add_import_commands(table);
  add_journal_commands(table);
  add_local_file_commands(table);
  add_notes_commands(table);
  add_order_commands(table);
  add_phone_link_commands(table);
  add_platform_commands(table);
  add_preview_commands(table);
  add_scan_commands(table);
  add_settings_commands(table);
  add_share_commands(table);
  add_ticket_commands(table);
  add_topography_commands(table);
  add_update_commands(table);
  add_wearer_record_commands(table);
  return table;
}

}  // namespace veltra
