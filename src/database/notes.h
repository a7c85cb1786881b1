#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "database/database.h"

// The notes of each file, and the queue of the changes that wait to be sent.
namespace veltra::database {

enum class NoteSyncOp {
  Create,
  CreateUnconfirmed,  // Sent, but no answer has confirmed it.
  Update,
  Delete,
  Unknown,  // A stored text that is none of these. Never written.
};

// As it is stored. Nothing for none, and for an unknown one.
std::optional<std::string_view> sync_op_text(std::optional<NoteSyncOp> sync_op);

struct NoteRow {
  std::int64_t id = 0;
  std::string file_id;
  std::string content;
  bool from_tavrelis = false;
  bool local = false;  // Written here, and not confirmed by the platform.
  std::optional<std::string> remote_href;
  std::optional<std::string> author_href;
  bool is_public = true;
  std::optional<NoteSyncOp> sync_op;
  // The user key of the fitter who wrote it here: its changes go out under their name alone. None for a
  // note of the platform, and for one written before notes kept it.
  std::optional<std::string> written_by;
};

// A note as the platform lists it.
struct PlatformNote {
  std::optional<std::string> href;
  std::optional<std::string> content;
  std::optional<std::string> author;
  std::optional<std::string> created_at;
  bool from_tavrelis = false;
  std::optional<std::string> author_href;
  bool is_public = true;
};

// {id, content, author, createdAt, fromTavrelis, local, authorHref, public, pending, awaitsAuthor}, the last
// true for a pending change that waits for the fitter who wrote the note, another than the reader.
using CachedNote = Json;

std::optional<NoteRow> note_by_id(Database& db, std::int64_t id);

// The file's notes that have a change to send under the name of the user `writer`, oldest first: those
// written here by another wait for them.
std::vector<NoteRow> pending_notes(Database& db, std::string_view file_id, std::string_view writer);

// Whether the note is known to have nothing left to send, or to be gone.
bool note_is_sent(Database& db, std::int64_t id);

// Local notes first, then newest first, as the user `reader` sees them. Those that wait to be deleted are
// left out.
std::vector<CachedNote> get_notes_for_file(Database& db, std::string_view file_id, std::string_view reader);

// Those that have changes to send, whoever may send them.
std::vector<std::string> files_with_pending_notes(Database& db);

// Both give the new note's id. The first is never sent; the second is queued, to be sent under the name
// of `writer` (by anyone when it is empty).
std::optional<std::int64_t> add_local_note(Database& db, std::string_view file_id, std::string_view content,
                                           std::string_view author);
std::optional<std::int64_t> add_note_to_send(Database& db, std::string_view file_id, std::string_view content,
                                             std::string_view author, bool is_public,
                                             std::string_view writer);

// Changes a note that the platform knows, and queues the change, to be sent under the name of `writer`
// (kept as it was when empty); not one that waits to be deleted.
bool edit_remote_note(Database& db, std::int64_t id, std::string_view content, std::string_view writer);

// These two touch local notes only. A note whose creation may have reached the platform is not deleted
// but marked "delete", and hidden: only the platform's list can tell whether there is a copy to withdraw.
// Neither changes a note that waits to be deleted.
bool update_local_note(Database& db, std::int64_t id, std::string_view content);
bool delete_local_note(Database& db, std::int64_t id);

// A change asked by a fitter names them as `writer`, under whose name alone it goes out; the
// synchronisation's own marks leave the writer as it was.
bool set_note_sync(Database& db, std::int64_t id, std::optional<NoteSyncOp> sync_op,
                   std::string_view writer = {});

// The same, only while the note waits for `from`.
bool change_note_sync(Database& db, std::int64_t id, NoteSyncOp from, NoteSyncOp to);

// Whether a note of the file written to the cache before note `id` has this platform address. Notes
// are numbered in the order they are written, those that a merge brings included.
bool is_note_known_before(Database& db, std::int64_t id, std::string_view file_id,
                          std::string_view remote_href);

// Makes a note written here the platform's. When its text has changed since `sent_content` was sent,
// the new text waits to be sent as an update. A note deleted meanwhile stays to be deleted, and stays
// local when there is no address to delete it by. False when the note is gone.
bool mark_note_sent(Database& db, std::int64_t id, const std::optional<std::string>& remote_href,
                    const std::optional<std::string>& author_href, std::string_view sent_content);

// Ends an update that the platform has taken, unless the note was changed again since `sent_content`.
bool settle_note_update(Database& db, std::int64_t id, std::string_view sent_content);

bool remove_note(Database& db, std::int64_t id);

// Makes the file's notes those of the platform's list, wholly or not at all. Local notes and pending
// changes are neither overwritten nor deleted.
bool upsert_notes(Database& db, std::string_view file_id, std::span<const PlatformNote> notes);

}  // namespace veltra::database
