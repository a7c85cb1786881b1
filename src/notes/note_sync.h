#pragma once

#include "server/app_state.h"

// The only code that talks to the platform about notes. A change waits in the cache until it gets
// through here. Each function takes `notes_sync_lock`, which the caller must not hold: one synchronisation
// runs at a time, whatever the file.
namespace veltra {

// The longest note, in characters, as the pages hold it: a longer one is refused, never cut.
inline constexpr std::size_t kLongestNote = 4000;

// A note's text as it is typed, trimmed; refused when empty or longer than kLongestNote. What waits in the
// cache is held to it as well before it goes.
Result<std::string_view> note_text(std::string_view typed);

// Sends the file's pending changes, oldest first, then merges the platform's list into the cache. False
// when the list could not be read or merged. A note that another fitter wrote here keeps its changes until
// they sign in: they go out under its writer's name alone.
bool sync_file_notes(AppState& state, const Api& api, const std::string& file_id);

// The same, unless another synchronisation is under way: then false at once, and the cache as it is gives
// the notes. For a file being opened, which need not wait for the notes of another.
bool sync_file_notes_unless_busy(AppState& state, const Api& api, const std::string& file_id);

// What a synchronisation with the session's token came to.
struct NotesSync {
  bool merged = false;                // As `sync_file_notes` answers; false without a token.
  std::optional<int> refused_status;  // The first status the platform itself turned a request down with.
};

NotesSync sync_file_notes_now(AppState& state, const std::string& file_id);

struct PendingNotesReport {
  std::size_t files = 0;  // That had changes to send.
  std::size_t left = 0;   // That still have some.
};

// Every file that has pending changes. Fails only for want of a token, when there is such a file.
Result<PendingNotesReport> sync_pending_notes(AppState& state);

}  // namespace veltra
