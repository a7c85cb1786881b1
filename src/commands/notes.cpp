/*
 * Answers the page's note commands: each handler checks its arguments, calls the notes cache or
 * the note change and synchronisation functions, and shapes the result as JSON. Reading a file's
 * notes goes to the cache alone, while adding, changing and refreshing may reach the platform. The
 * three commands that change an existing note share one reply shape, built in `change_reply`. Ids
 * of local files skip the identifier check.
 */
#include "database/notes.h"

#include "base/identifier.h"
#include "base/text.h"
#include "commands/areas.h"
#include "database/local_files.h"
#include "database/platform_files.h"
#include "notes/note_changes.h"
#include "notes/note_sync.h"

namespace veltra {
namespace {

// Unsent, a note waits for the platform to answer; `refusedStatus` says that it answered with a refusal.
Json sending_members(bool sent, std::optional<int> refused_status) {
  // `refusedStatus` is left out rather than set to null: a 403 gives {"sent": false,
  // "refusedStatus": 403}, a platform that stayed silent gives {"sent": false} alone.
  Json members{{"sent", sent}};
  if (refused_status) members["refusedStatus"] = *refused_status;
  return members;
}

Json change_reply(const Result<NoteChange>& change) {
  if (!change) return failure(change.error());
  // The failure still carries `sent`, because the platform may have taken a change that the cache
  // could not write.
  if (!change->written) return failure(kCacheRefused, {{"sent", change->sent}});
  return success(sending_members(change->sent, change->refused_status));
}

Reply get_file_notes(AppState& state, const std::string& file_id) {
  const AuthSession session = state.auth.session();
  // The notes kept here of another account's file are not this fitter's to read.
  if (!database::is_local_file_id(file_id) &&
      database::file_of_another_account(state.db, file_id, session.account_key())) {
    return success({{"notes", Json::array()}});
  }
  std::vector<database::CachedNote> notes =
      database::get_notes_for_file(state.db, file_id, session.user_key());
  // Computed at each read from the signed-in profile, so the same cached note turns from true to
  // false when another user signs in.
  for (Json& note : notes) note["mine"] = session.profile.is_user(JsonView(note)["authorHref"].text());
  return success({{"notes", notes}});
}

Reply add(AppState& state, const std::string& file_id, const std::string& content, const std::string& author,
          std::optional<bool> private_note) {
  // A blank note is refused as such, whatever its file.
  if (!trim(content).empty() && !database::is_local_file_id(file_id)) {
    RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  }
  const Result<AddedNote> added = add_note(state, {file_id, content, author, private_note.value_or(false)});
  if (!added) return failure(added.error());
  Json reply = sending_members(added->sent, added->refused_status);
  reply["id"] = added->id;
  return success(std::move(reply));
}

Reply update(AppState& state, std::int64_t id, const std::string& content) {
  return change_reply(update_note(state, id, content));
}

Reply discard(AppState& state, std::int64_t id) {
  return change_reply(delete_note(state, id));
}

Reply send_online(AppState& state, std::int64_t id) {
  return change_reply(send_note_online(state, id));
}

Reply refresh_file_notes(AppState& state, const std::string& file_id) {
  // A local file has no list to fetch, so the command answers true without a request.
  if (database::is_local_file_id(file_id)) return Json(true);
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  return Json(sync_file_notes_now(state, file_id).merged);
}

Reply sync_pending(AppState& state) {
  ASSIGN_OR_RETURN(const PendingNotesReport report, sync_pending_notes(state));
  return success({{"files", report.files}, {"left", report.left}});
}

}  // namespace

// The names after each handler follow the order of its parameters after `state`: a parameter added
// or moved there must be added or moved here too.
void add_notes_commands(CommandTable& table) {
  table.add("get_file_notes", Kind::Async, get_file_notes, "fileId");
  table.add("add_note", Kind::Async, add, "fileId", "content", "author", "privateNote");
  table.add("update_note", Kind::Async, update, "id", "content");
  table.add("delete_note", Kind::Async, discard, "id");
  table.add("send_note_online", Kind::Async, send_online, "id");
  table.add("refresh_file_notes", Kind::Async, refresh_file_notes, "fileId");
  table.add("sync_pending_notes", Kind::Async, sync_pending);
}

}  // namespace veltra
