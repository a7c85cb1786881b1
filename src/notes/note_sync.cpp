#include "notes/note_sync.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "database/notes.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using database::NoteRow;
using database::NoteSyncOp;
using database::PlatformNote;

constexpr Logger kLog{"orvane_veltra_lib::commands::notes"};
constexpr auto kChangeTimeout = 15s;
constexpr int kGone = 404;

std::string notes_link(const std::string& file_id) {
  return "/files/" + file_id + "/notes";
}

PlatformNote flatten_remote_note(JsonView record) {
  const JsonView author = record["_embedded"]["user"];
  return {.href = find_link(record, "self"),
          .content = record["content"].text(),
          .author = full_name(author),
          .created_at = record["createdAt"].text(),
          .from_tavrelis = record["fromTavrelis"].boolean().value_or(false),
          .author_href = find_link(author, "self"),
          .is_public = record["public"].boolean().value_or(true)};
}

// Of a request that failed.
bool may_have_arrived(const HttpResult& answer) {
  return answer ? answer->lost_by_a_gateway() : !answer.error().nothing_sent;
}

// The status with which the platform itself turned a request down; none when it did not answer.
std::optional<int> refusal_of(const HttpResult& answer) {
  if (!answer || answer->ok() || may_have_arrived(answer)) return std::nullopt;
  return answer->status;
}

std::optional<std::vector<PlatformNote>> fetch_remote_notes(const Api& api, const std::string& file_id,
                                                            std::optional<int>& refused) {
  const HttpResult answer = api.get(notes_link(file_id), 10s);
  if (!answer || !answer->ok()) {
    refused = refused.or_else([&] { return refusal_of(answer); });
    return std::nullopt;
  }
  const std::optional<Json> records = answer->json();
  if (!records || !records->is_array()) return std::nullopt;
  std::vector<PlatformNote> notes;
  for (const Json& record : *records) notes.push_back(flatten_remote_note(record));
  return notes;
}

// Sends pending changes on behalf of one user. Each step says whether the platform's list may now
// differ from `listed`, or from the cache.
//
// The user may change a note while it is on its way: each note is read again just before it goes, and
// what the platform's answer settles is written only if the note is still as it was sent.
struct Sender {
  database::Database& db;
  const Api& api;
  const UserProfile& user;
  const std::vector<PlatformNote>& listed;
  std::optional<int>& refused;  // The first status the platform turned a request down with.

  bool push(std::int64_t id) const {
    const std::optional<NoteRow> note = database::note_by_id(db, id);
    return note && note->sync_op && push(*note);
  }

  bool push(const NoteRow& note) const {
    if (note.local && note.sync_op == NoteSyncOp::Delete) return withdraw_unconfirmed(note, listed);
    // Queued by an earlier version or edited in the cache: it waits for the fitter to correct it.
    if (note.sync_op != NoteSyncOp::Delete) {
      if (const Result<std::string_view> text = note_text(note.content); !text) {
        kLog.warn("Note en attente non envoyée", {{"note", note.id}, {"reason", text.error()}});
        return false;
      }
    }
    if (note.sync_op == NoteSyncOp::CreateUnconfirmed) {
      const auto copy =
          std::ranges::find_if(listed, [&](const PlatformNote& remote) { return is_new_copy(remote, note); });
      if (copy != listed.end()) return take_copy(note, *copy);
    }
    if (note.sync_op == NoteSyncOp::CreateUnconfirmed || note.sync_op == NoteSyncOp::Create) {
      return create(note);
    }
    if (note.remote_href.value_or("").empty()) {
      kLog.warn("Note en attente sans adresse Orvane",
                {{"note", note.id}, {"op", database::sync_op_text(note.sync_op).value_or("inconnu")}});
      return false;
    }
    if (note.sync_op == NoteSyncOp::Update) return update(note);
    if (note.sync_op == NoteSyncOp::Delete) return remove(note);
    return false;
  }

  bool is_copy(const PlatformNote& remote, const NoteRow& note) const {
    return remote.content == note.content && user.is_user(remote.author_href);
  }

  // The copy that a creation whose answer never came may have left on the platform: a note of ours that
  // the cache held no row of when the note was written. An older note of the same text is another note;
  // a merge since may have brought the copy in as a row of its own.
  bool is_new_copy(const PlatformNote& remote, const NoteRow& note) const {
    return is_copy(remote, note) &&
           !(remote.href && database::is_note_known_before(db, note.id, note.file_id, *remote.href));
  }

  // The note arrived: its row becomes the platform's copy, and stays the older of any note of the same text
  // written after it, whose own copy the platform may lack.
  bool take_copy(const NoteRow& note, const PlatformNote& copy) const {
    if (!copy.href) return forget(note);
    database::mark_note_sent(db, note.id, copy.href, copy.author_href, note.content);
    return true;
  }

  // A note deleted here before its creation was confirmed: its copy on the platform, if there is one, goes.
  bool withdraw_unconfirmed(const NoteRow& note, const std::vector<PlatformNote>& notes) const {
    const auto copy = std::ranges::find_if(
        notes, [&](const PlatformNote& remote) { return remote.href && is_new_copy(remote, note); });
    if (copy == notes.end()) {
      forget(note);
      return false;
    }
    return withdraw(note, *copy->href);
  }

  bool forget(const NoteRow& note) const {
    database::remove_note(db, note.id);
    return true;
  }

  bool create(const NoteRow& note) const {
    // Marked first, so that after a crash or a lost answer the note is looked for before it goes again;
    // unless it was deleted since it was read.
    if (!database::change_note_sync(db, note.id, *note.sync_op, NoteSyncOp::CreateUnconfirmed)) return false;

    Json body = {{"content", note.content}, {"public", note.is_public}};
    if (user.user_href) body["_links"]["user"]["href"] = *user.user_href;
    const HttpResult answer =
        api.send(api.request(Method::Post, notes_link(note.file_id), kChangeTimeout).with_json(body));

    if (answer && answer->ok()) {
      const Json created = answer->json().value_or(Json());
      std::optional<std::string> href = find_link(created, "self");
      // An answer that names no note (empty, an error of its own, a page of the network's) does not show
      // that one was made: the list tells. Until it does, the note waits, looked for before it goes again.
      if (!href) {
        const std::optional<std::vector<PlatformNote>> current =
            fetch_remote_notes(api, note.file_id, refused);
        if (!current) return report_unconfirmed(note);
        const auto copy = std::ranges::find_if(
            *current, [&](const PlatformNote& remote) { return remote.href && is_new_copy(remote, note); });
        if (copy == current->end()) {
          database::change_note_sync(db, note.id, NoteSyncOp::CreateUnconfirmed, NoteSyncOp::Create);
          return report_unconfirmed(note);
        }
        href = copy->href;
      }
      if (!database::mark_note_sent(db, note.id, href, user.user_href, note.content)) {
        return !href || withdraw(note, *href);
      }
      // Deleted here while it was on its way, and only the list can tell which note to withdraw. With an
      // address, the deletion goes out as any other.
      const std::optional<NoteRow> now = database::note_by_id(db, note.id);
      if (!now || !now->local || now->sync_op != NoteSyncOp::Delete) return true;
      const std::optional<std::vector<PlatformNote>> current = fetch_remote_notes(api, note.file_id, refused);
      return current && withdraw_unconfirmed(note, *current);
    }
    if (!may_have_arrived(answer)) {
      database::change_note_sync(db, note.id, NoteSyncOp::CreateUnconfirmed, NoteSyncOp::Create);
    }
    return report_failure("Note", note, answer);
  }

  bool update(const NoteRow& note) const {
    const Json body = {
        {"content", note.content}, {"fromTavrelis", note.from_tavrelis}, {"public", note.is_public}};
    const HttpResult answer =
        api.send(api.request(Method::Put, *note.remote_href, kChangeTimeout).with_json(body));
    if (answer && answer->status == kGone) return forget(note);
    if (!answer || !answer->ok()) return report_failure("Modification", note, answer);
    database::settle_note_update(db, note.id, note.content);
    return true;
  }

  // Deletes the platform's note at `href`, and then the row.
  bool withdraw(const NoteRow& note, const std::string& href) const {
    const HttpResult answer = api.send(api.request(Method::Delete, href, kChangeTimeout));
    if (answer && (answer->ok() || answer->status == kGone)) return forget(note);
    return report_failure("Suppression", note, answer);
  }

  bool remove(const NoteRow& note) const { return withdraw(note, *note.remote_href); }

  bool report_unconfirmed(const NoteRow& note) const {
    kLog.warn("Note non confirmée par Orvane", {{"note", note.id}});
    return false;
  }

  bool report_failure(const std::string& change, const NoteRow& note, const HttpResult& answer) const {
    if (!refused) refused = refusal_of(answer);
    if (answer) {
      kLog.warn(change + " refusée par Orvane", {{"status", answer->status}, {"note", note.id}});
    } else {
      kLog.warn(change + " non envoyée", {{"error", answer.error().description}, {"note", note.id}});
    }
    return false;
  }
};

// Under `notes_sync_lock`. The notes that another fitter wrote here wait for them to sign in: sent by this
// user, they would go out under this user's name. So does all of it when the token is no longer the
// session's: another fitter may have signed in since it was taken, and their notes would go out under the
// first's name.
NotesSync synchronise(AppState& state, const Api& api, const std::string& file_id,
                      const AuthSession& session) {
  NotesSync outcome;
  if (session.access_token.value_or("") != api.token()) return outcome;
  std::optional<std::vector<PlatformNote>> listed = fetch_remote_notes(api, file_id, outcome.refused_status);
  if (!listed) return outcome;

  const Sender sender{state.db, api, session.profile, *listed, outcome.refused_status};
  bool changed = false;
  for (const NoteRow& note : database::pending_notes(state.db, file_id, session.user_key())) {
    changed |= sender.push(note.id);
  }

  if (changed) listed = fetch_remote_notes(api, file_id, outcome.refused_status);
  outcome.merged = listed && database::upsert_notes(state.db, file_id, *listed);
  return outcome;
}

NotesSync sync_file_notes_with(AppState& state, const Api& api, const std::string& file_id) {
  // Read before the wait for the lock, during which the token's bearer may sign out.
  const AuthSession session = state.auth.session();
  const std::lock_guard synchronising(state.notes_sync_lock);
  return synchronise(state, api, file_id, session);
}

}  // namespace

Result<std::string_view> note_text(std::string_view typed) {
  const std::string_view text = trim(typed);
  if (text.empty()) return fail("Note vide");
  RETURN_IF_ERROR(check_text_length(text, kLongestNote, "Note trop longue"));
  return text;
}

bool sync_file_notes(AppState& state, const Api& api, const std::string& file_id) {
  return sync_file_notes_with(state, api, file_id).merged;
}

bool sync_file_notes_unless_busy(AppState& state, const Api& api, const std::string& file_id) {
  const AuthSession session = state.auth.session();
  const std::unique_lock synchronising(state.notes_sync_lock, std::try_to_lock);
  return synchronising.owns_lock() && synchronise(state, api, file_id, session).merged;
}

NotesSync sync_file_notes_now(AppState& state, const std::string& file_id) {
  const Result<Api> api = state.auth.api();
  return api ? sync_file_notes_with(state, *api, file_id) : NotesSync{};
}

Result<PendingNotesReport> sync_pending_notes(AppState& state) {
  const std::vector<std::string> file_ids = database::files_with_pending_notes(state.db);
  if (file_ids.empty()) return PendingNotesReport{};

  ASSIGN_OR_RETURN(const Api api, state.auth.api());
  for (const std::string& file_id : file_ids) sync_file_notes(state, api, file_id);
  return PendingNotesReport{file_ids.size(), database::files_with_pending_notes(state.db).size()};
}

}  // namespace veltra
