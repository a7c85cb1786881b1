/*
 * Keeps each file's notes and, in the sync_op column of the same rows, the change that each still
 * has to send: NULL means none. User actions set the mark, a synchronisation reads the marked
 * notes, and the functions at the end settle what was sent. Since a user may edit or delete a note
 * while it is being sent, these updates test the row's current state in their SQL instead of
 * trusting an earlier read.
 */
#include "database/notes.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

// Read in both directions, by parse_sync_op and sync_op_text. Unknown has no entry, so it has no
// text to store.
constexpr std::pair<NoteSyncOp, std::string_view> kSyncOps[] = {
    {NoteSyncOp::Create, "create"},
    {NoteSyncOp::CreateUnconfirmed, "create_unconfirmed"},
    {NoteSyncOp::Update, "update"},
    {NoteSyncOp::Delete, "delete"},
};

constexpr Field kNoteFields[] = {
    {"id", "id", As::Integer},
    {"content", "content", As::TextOrNull},
    {"author", "author", As::TextOrNull},
    {"createdAt", "created_at", As::TextOrNull},
    {"fromTavrelis", "from_tavrelis", As::Flag},
    {"local", "local", As::Flag},
    {"authorHref", "author_href", As::TextOrNull},
    {"public", "is_public", As::FlagOrTrue},
    {"pending", "typeof(sync_op) = 'text'", As::Flag},
    {"awaitsAuthor", "typeof(sync_op) = 'text' AND written_by <> ?2", As::Flag},  // ?2: the reader.
};

// No value means nothing to send, while a text not in the table gives Unknown: such a note must
// not pass for one that is already sent.
std::optional<NoteSyncOp> parse_sync_op(const std::optional<std::string>& stored) {
  if (!stored) return std::nullopt;
  for (const auto& [known, text] : kSyncOps) {
    if (text == *stored) return known;
  }
  return NoteSyncOp::Unknown;
}

// Absent when a column holds a value of another type: such a note is never sent.
std::optional<NoteRow> read_note(const Row& row) {
  // A NULL is accepted and takes the default given below, but a column that is not NULL and yet
  // yields no value marks the whole row unsound.
  bool is_sound = true;
  const auto checked = [&](int column, auto value) {
    is_sound = is_sound && (value || row.is_null(column));
    return value;
  };
  const auto text = [&](int column) { return checked(column, row.text(column)); };
  const auto integer = [&](int column) { return checked(column, row.integer(column)); };

  NoteRow note{
      .id = integer(0).value_or(0),
      .file_id = text(1).value_or(""),
      .content = text(2).value_or(""),
      .from_tavrelis = integer(3) == 1,
      .local = integer(4) == 1,
      .remote_href = text(5),
      .author_href = text(6),
      .is_public = integer(7).value_or(1) == 1,
      .sync_op = parse_sync_op(text(8)),
      .written_by = text(9),
  };
  // Tested only now, because the reads above are what set the flag.
  if (!is_sound) return std::nullopt;
  return note;
}

struct NoteRows {
  std::vector<NoteRow> notes;
  // Tells a read that found nothing from one that failed; both leave the list empty.
  bool complete = false;
};

NoteRows note_rows(Database& db, std::string_view clause, Parameters parameters) {
  const std::string sql = fmt::format(R"(
      SELECT id, file_id, content, from_tavrelis, local, remote_href, author_href, is_public, sync_op,
             written_by
      FROM notes WHERE {} ORDER BY id)",
                                      clause);
  NoteRows rows;
  rows.complete = visit_rows(db, "note_rows", std::nullopt, sql, parameters, [&](const Row& row) {
    if (auto note = read_note(row)) rows.notes.push_back(*std::move(note));
  });
  return rows;
}

// The parameters go by position: file, content, author, public flag, sync mark, writer. An empty
// writer is stored as NULL, which pending_notes takes as anyone's.
std::optional<std::int64_t> insert_own_note(Database& db, const Complaint& complaint, Parameters parameters) {
  Connection connection(db);
  const Result<int> inserted = connection.execute(R"(
      INSERT INTO notes (file_id, content, author, is_public, sync_op, written_by, created_at, from_tavrelis,
                         local)
      VALUES (?1, ?2, ?3, ?4, ?5, NULLIF(?6, ''), strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), 0, 1))",
                                                  parameters);
  if (!succeeded(inserted, complaint)) return std::nullopt;
  // SQLite remembers only the connection's latest insert, so the id is read through the same
  // Connection, before any other insert.
  return connection.last_insert_id();
}

}  // namespace

// An empty optional equals no entry of the table, so it falls through to no text, which callers
// bind as NULL.
std::optional<std::string_view> sync_op_text(std::optional<NoteSyncOp> sync_op) {
  for (const auto& [known, text] : kSyncOps) {
    if (known == sync_op) return text;
  }
  return std::nullopt;
}

std::optional<NoteRow> note_by_id(Database& db, std::int64_t id) {
  NoteRows rows = note_rows(db, "id = ?1", {id});
  if (rows.notes.empty()) return std::nullopt;
  return std::move(rows.notes.front());
}

std::vector<NoteRow> pending_notes(Database& db, std::string_view file_id, std::string_view writer) {
  // A note that names no writer, written before notes kept one or while nobody was signed in, is anyone's.
  return note_rows(db, "file_id = ?1 AND sync_op IS NOT NULL AND (written_by IS NULL OR written_by = ?2)",
                   {file_id, writer})
      .notes;
}

// A failed read leaves complete false, so the answer is false: the note is then not known to be
// sent.
bool note_is_sent(Database& db, std::int64_t id) {
  const NoteRows rows = note_rows(db, "id = ?1", {id});
  return rows.complete && (rows.notes.empty() || !rows.notes.front().sync_op);
}

std::vector<CachedNote> get_notes_for_file(Database& db, std::string_view file_id, std::string_view reader) {
  // Without COALESCE, comparing a NULL mark with 'delete' would give NULL and drop each note that
  // has nothing to send. The reader, ?2, is used by the awaitsAuthor field.
  return query_records(db, "get_notes_for_file", kNoteFields, R"(
      FROM notes WHERE file_id = ?1 AND COALESCE(sync_op, '') <> 'delete'
      ORDER BY local DESC, created_at DESC, id DESC)",
                       {file_id, reader});
}

std::vector<std::string> files_with_pending_notes(Database& db) {
  return query_rows(db, "files_with_pending_notes",
                    "SELECT DISTINCT file_id FROM notes WHERE sync_op IS NOT NULL", {},
                    [](const Row& row) { return row.text(0).value_or(""); });
}

std::optional<std::int64_t> add_local_note(Database& db, std::string_view file_id, std::string_view content,
                                           std::string_view author) {
  return insert_own_note(db, {"add_local_note echec", {{"file_id", file_id}}},
                         {file_id, content, author, true, sync_op_text(std::nullopt), ""});
}

std::optional<std::int64_t> add_note_to_send(Database& db, std::string_view file_id, std::string_view content,
                                             std::string_view author, bool is_public,
                                             std::string_view writer) {
  return insert_own_note(db, {"add_note_to_send echec", {{"file_id", file_id}}},
                         {file_id, content, author, is_public, sync_op_text(NoteSyncOp::Create), writer});
}

bool edit_remote_note(Database& db, std::int64_t id, std::string_view content, std::string_view writer) {
  return change_row(db, {"edit_remote_note echec", {{"id", id}}}, R"(
      UPDATE notes SET content = ?2, sync_op = ?3, written_by = COALESCE(NULLIF(?4, ''), written_by)
      WHERE id = ?1 AND local = 0 AND COALESCE(sync_op, '') <> 'delete')",
                    {id, content, sync_op_text(NoteSyncOp::Update), writer});
}

// Leaves the mark alone: a note waiting as 'create' keeps waiting, now with the new text. If the
// old text was already on its way, mark_note_sent notices the difference.
bool update_local_note(Database& db, std::int64_t id, std::string_view content) {
  return change_row(db, {"update_local_note echec", {{"id", id}}}, R"(
      UPDATE notes SET content = ?2 WHERE id = ?1 AND local = 1 AND COALESCE(sync_op, '') <> 'delete')",
                    {id, content});
}

// A note marked 'create' or unmarked is deleted by the first statement. One marked
// 'create_unconfirmed' is missed by it and marked 'delete' by the second. One already marked
// 'delete' matches neither, and the result is false.
bool delete_local_note(Database& db, std::int64_t id) {
  const Complaint complaint{"delete_local_note echec", {{"id", id}}};
  // Each statement is whole: a synchronisation that starts sending the note makes the first miss it.
  return change_row(db, complaint, R"(
             DELETE FROM notes WHERE id = ?1 AND local = 1
             AND COALESCE(sync_op, '') NOT IN ('create_unconfirmed', 'delete'))",
                    {id}) ||
         change_row(db, complaint,
                    "UPDATE notes SET sync_op = 'delete' WHERE id = ?1 AND local = 1 AND sync_op = "
                    "'create_unconfirmed'",
                    {id});
}

bool set_note_sync(Database& db, std::int64_t id, std::optional<NoteSyncOp> sync_op,
                   std::string_view writer) {
  return change_row(
      db, {"set_note_sync echec", {{"id", id}}},
      "UPDATE notes SET sync_op = ?2, written_by = COALESCE(NULLIF(?3, ''), written_by) WHERE id = ?1",
      {id, sync_op_text(sync_op), writer});
}

// Test and change are one statement, so a mark that something else has set in the meantime is not
// overwritten; the result is then false.
bool change_note_sync(Database& db, std::int64_t id, NoteSyncOp from, NoteSyncOp to) {
  return change_row(db, {"change_note_sync echec", {{"id", id}}},
                    "UPDATE notes SET sync_op = ?3 WHERE id = ?1 AND sync_op = ?2",
                    {id, sync_op_text(from), sync_op_text(to)});
}

bool is_note_known_before(Database& db, std::int64_t id, std::string_view file_id,
                          std::string_view remote_href) {
  return !query_rows(db, "is_note_known_before",
                     "SELECT 1 FROM notes WHERE file_id = ?1 AND remote_href = ?2 AND id < ?3",
                     {file_id, remote_href, id}, [](const Row&) { return true; })
              .empty();
}

// SQLite evaluates each right-hand side against the row as it was, so both uses of sync_op see the
// old mark. If "A" was sent and the note still reads "A", the mark is cleared; if it now reads
// "B", it becomes 'update'. A 'delete' mark stays, and local is 1 only when that mark meets a
// missing address. IS is used because, unlike =, it gives 0 or 1 even for NULL.
bool mark_note_sent(Database& db, std::int64_t id, const std::optional<std::string>& remote_href,
                    const std::optional<std::string>& author_href, std::string_view sent_content) {
  return change_row(db, {"mark_note_sent echec", {{"id", id}}}, R"(
      UPDATE notes SET local = (sync_op IS 'delete' AND ?2 IS NULL), remote_href = ?2, author_href = ?3,
                       sync_op = CASE WHEN sync_op IS 'delete' THEN sync_op WHEN content IS ?4 THEN NULL ELSE ?5 END
      WHERE id = ?1)",
                    {id, remote_href, author_href, sent_content, sync_op_text(NoteSyncOp::Update)});
}

// If "A" was sent and the note now reads "B", no row matches: the 'update' mark stays for the next
// sending, and the result is false. A note marked 'delete' since then is passed over too.
bool settle_note_update(Database& db, std::int64_t id, std::string_view sent_content) {
  return change_row(db, {"settle_note_update echec", {{"id", id}}},
                    "UPDATE notes SET sync_op = NULL WHERE id = ?1 AND sync_op = ?2 AND content IS ?3",
                    {id, sync_op_text(NoteSyncOp::Update), sent_content});
}

// Deletes the row whatever its mark, so a change still waiting in it is lost.
bool remove_note(Database& db, std::int64_t id) {
  return change_row(db, {"remove_note echec", {{"id", id}}}, "DELETE FROM notes WHERE id = ?1", {id});
}

}  // namespace veltra::database
