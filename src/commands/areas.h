#pragma once

#include <optional>
#include <string>

#include "base/side.h"
#include "commands/command_table.h"
#include "database/topographies.h"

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

// A side's map of a local file as the pages send it, checked: the row that stores it, or why it is refused.
Result<database::TopographyRow> local_topography(const std::string& file_id, const std::string& side_text,
                                                 const Json& points, std::optional<std::uint64_t> ring_number,
                                                 std::optional<std::uint64_t> meridian_number);

// The reply of `get_topography_points` for one side of a file, as text; nothing when the cache holds no
// topography of it that the fitter signed in may see.
std::optional<std::string> topography_points_reply(AppState& state, const std::string& file_id, Side side);

// The day that the platform gave as the wearer's birth, "YYYY-MM-DD". Nothing when it gave none that the
// calendar has up to `today`: a birth still to come is the record's mistake, and bounds nothing.
std::optional<std::string> known_birth_day(AppState& state, const std::string& wearer_id,
                                           std::string_view today);

}  // namespace veltra
