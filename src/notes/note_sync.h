#pragma once

#include "server/app_state.h"

// The only code that talks to the platform about notes. A change waits in the cache until it gets
// through here. Each function takes the file's lock of `notes_sync_locks`, which the caller must not hold;
// the notes of two files are synchronised side by side.
namespace veltra {

// Sends the file's pending changes, oldest first, then merges the platform's list into the cache. False
// when the list could not be read or merged.
bool sync_file_notes(AppState& state, const Api& api, const std::string& file_id);

// The same with the session's token; false without one.
bool sync_file_notes_now(AppState& state, const std::string& file_id);

struct PendingNotesReport {
  std::size_t files = 0;  // That had changes to send.
  std::size_t left = 0;   // That still have some.
};

// Every file that has pending changes. Fails only for want of a token, when there is such a file.
Result<PendingNotesReport> sync_pending_notes(AppState& state);

}  // namespace veltra
