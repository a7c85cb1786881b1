#include "notes/note_changes.h"

#include "base/text.h"
#include "database/local_files.h"
#include "database/notes.h"
#include "notes/note_sync.h"

namespace veltra {
namespace {

using database::NoteRow;
using database::NoteSyncOp;

constexpr const char* kNoSuchNote = "Note introuvable";

// Not one that waits to be deleted: the fitter no longer sees it.
std::optional<NoteRow> shown_note(AppState& state, std::int64_t id) {
  std::optional<NoteRow> note = database::note_by_id(state.db, id);
  if (note && note->sync_op == NoteSyncOp::Delete) return std::nullopt;
  return note;
}

// A note written here is its writer's; one written before notes kept their writer is anyone's here.
bool is_note_author(const AuthSession& session, const NoteRow& note) {
  if (note.local) return !note.written_by || *note.written_by == session.user_key();
  return session.profile.is_user(note.author_href);
}

// Sends a change that is already in the cache, after any synchronisation under way.
NoteChange send_if_pending(AppState& state, const NoteRow& note, bool written) {
  NoteChange change{written, database::note_is_sent(state.db, note.id)};
  if (!written || change.sent) return change;
  const NotesSync sync = sync_file_notes_now(state, note.file_id);
  change.sent = database::note_is_sent(state.db, note.id);
  if (!change.sent) change.refused_status = sync.refused_status;
  return change;
}

}  // namespace

Result<AddedNote> add_note(AppState& state, const NewNote& note) {
  ASSIGN_OR_RETURN(const std::string_view text, note_text(note.content));
  const bool stays_here = database::is_local_file_id(note.file_id);
  const AuthSession session = state.auth.session();
  const bool is_private = note.wants_private && session.profile.has_maker_role();
  const std::optional<std::int64_t> id =
      stays_here ? database::add_local_note(state.db, note.file_id, text, trim(note.author))
                 : database::add_note_to_send(state.db, note.file_id, text, trim(note.author), !is_private,
                                              session.user_key());
  if (!id) return fail("Échec ajout");
  if (stays_here) return AddedNote{*id, false};

  const NotesSync sync = sync_file_notes_now(state, note.file_id);
  const bool sent = database::note_is_sent(state.db, *id);
  return AddedNote{*id, sent, sent ? std::nullopt : sync.refused_status};
}

Result<NoteChange> update_note(AppState& state, std::int64_t id, std::string_view content) {
  ASSIGN_OR_RETURN(const std::string_view text, note_text(content));
  const std::optional<NoteRow> note = shown_note(state, id);
  if (!note) return fail(kNoSuchNote);
  // The fitter allowed to change it is the one it goes out under.
  const AuthSession session = state.auth.session();
  if (!is_note_author(session, *note)) return fail("Seul son auteur peut modifier cette note");

  // A note of ours that the platform has just confirmed takes the change as the platform's. The change goes
  // out under the name of the fitter who made it alone.
  const std::string writer = session.user_key();
  const bool written = note->local ? database::update_local_note(state.db, id, text) ||
                                         database::edit_remote_note(state.db, id, text, writer)
                                   : database::edit_remote_note(state.db, id, text, writer);
  return send_if_pending(state, *note, written);
}

Result<NoteChange> delete_note(AppState& state, std::int64_t id) {
  const std::optional<NoteRow> note = database::note_by_id(state.db, id);
  if (!note) return NoteChange{.written = true, .sent = true};
  if (note->sync_op == NoteSyncOp::Delete) return send_if_pending(state, *note, true);  // Asked already.
  const AuthSession session = state.auth.session();
  if (!is_note_author(session, *note)) return fail("Seul son auteur peut supprimer cette note");
  // A note whose creation is unconfirmed waits, hidden, to be withdrawn from the platform.
  if (note->local && database::delete_local_note(state.db, id)) return send_if_pending(state, *note, true);

  // Here too, a note of ours may have been confirmed since it was read.
  const std::optional<NoteRow> now = note->local ? database::note_by_id(state.db, id) : note;
  if (!now) return NoteChange{.written = true, .sent = true};
  const bool marked =
      !now->local && database::set_note_sync(state.db, id, NoteSyncOp::Delete, session.user_key());
  return send_if_pending(state, *now, marked);
}

Result<NoteChange> send_note_online(AppState& state, std::int64_t id) {
  const std::optional<NoteRow> note = shown_note(state, id);
  if (!note) return fail(kNoSuchNote);
  if (!note->local || database::is_local_file_id(note->file_id))
    return fail("Cette note ne peut pas être envoyée");

  // An unconfirmed note keeps its mark: the platform may have it already.
  const bool queued = note->sync_op == NoteSyncOp::CreateUnconfirmed ||
                      database::set_note_sync(state.db, id, NoteSyncOp::Create);
  return send_if_pending(state, *note, queued);
}

}  // namespace veltra
