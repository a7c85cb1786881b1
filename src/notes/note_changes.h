#pragma once

#include "notes/note_sync.h"
#include "server/app_state.h"

// What the user does to a note. Each change is written to the cache first, so that it is kept without
// a connection, and is then sent if it can be. A failure is a refusal, with its text for the user.
namespace veltra {

struct NewNote {
  std::string file_id;
  std::string content;
  std::string author;
  bool wants_private = false;  // Granted to the maker's staff alone.
};

struct AddedNote {
  std::int64_t id = 0;
  bool sent = false;
  std::optional<int> refused_status;  // When not sent because the platform turned it down, its status.
};

Result<AddedNote> add_note(AppState& state, const NewNote& note);

struct NoteChange {
  bool written = false;               // False when the cache refused it.
  bool sent = false;                  // Nothing is pending any more for the note.
  std::optional<int> refused_status;  // When not sent because the platform turned it down, its status.
};

// Each change is in the cache before it waits for a synchronisation under way, so that it is kept however
// long that takes. A note is changed by its author only: the platform's by the user it names, one written
// here by the fitter who wrote it.
Result<NoteChange> update_note(AppState& state, std::int64_t id, std::string_view content);
Result<NoteChange> delete_note(AppState& state, std::int64_t id);

// Queues a note that exists on this workstation alone.
Result<NoteChange> send_note_online(AppState& state, std::int64_t id);

}  // namespace veltra
