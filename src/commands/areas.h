#pragma once

#include "commands/command_table.h"

namespace veltra {

// Every command of the workstation.
CommandTable workstation_commands();

// Those that the phone app calls, and no other.
CommandTable phone_commands();

// Each area's file holds its commands' bodies and their rows.
void add_attachment_commands(CommandTable& table);
void add_auth_commands(CommandTable& table);
void add_import_commands(CommandTable& table);
void add_journal_commands(CommandTable& table);
void add_local_file_commands(CommandTable& table);
void add_notes_commands(CommandTable& table);
void add_order_commands(CommandTable& table);
void add_phone_link_commands(CommandTable& table);
void add_platform_commands(CommandTable& table);
void add_preview_commands(CommandTable& table);
void add_scan_commands(CommandTable& table);
void add_share_commands(CommandTable& table);
void add_ticket_commands(CommandTable& table);
void add_topography_commands(CommandTable& table);
void add_update_commands(CommandTable& table);
void add_wearer_record_commands(CommandTable& table);

}  // namespace veltra
