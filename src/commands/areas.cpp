/*
 * Builds the command tables: the workstation's by having the areas add their rows to one table in
 * turn, the phone's by keeping a named part of that table.
 */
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
  add_share_commands(table);
  add_ticket_commands(table);
  add_topography_commands(table);
  add_update_commands(table);
  add_wearer_record_commands(table);
  return table;
}

CommandTable phone_commands() {
  static constexpr std::string_view kNames[] = {
      "auto_login_saved",   "get_file_details",      "get_kept_opening", "get_topography_points",
      "get_wearer_details", "get_wearer_local_info", "log_event",        "orvane_auth_status",
      "orvane_login",       "orvane_logout",         "pc_send_photo",    "pc_session_info",
      "search_wearers",     "set_wearer_local_info", "sync_wearers"};
  // Starts from the full table, so a command added to the workstation stays out of the phone's
  // reach until its name is listed above.
  return workstation_commands().only(kNames);
}

}  // namespace veltra
