/*
 * Stores JSON replies in one table, a row for each pair of key and user key, and gives them back
 * to the same user only. Keeping a reply replaces the row of its pair, then trims that user's
 * rows; forgetting goes by key alone, across users.
 */
#include "database/kept_replies.h"

#include "database/sql/record.h"

namespace veltra::database {

void keep_reply(Database& db, std::string_view key, std::string_view user_key, JsonView reply) {
  // An empty user key names nobody: nothing is kept or found under it.
  if (user_key.empty()) return;
  const bool kept = write(db, {"keep_reply: echec ecriture"}, R"(
      INSERT INTO kept_reply (key, user_key, reply, kept_at)
      VALUES (?1, ?2, ?3, strftime('%Y-%m-%d %H:%M:%f', 'now'))
      ON CONFLICT(key, user_key) DO UPDATE SET reply = ?3, kept_at = strftime('%Y-%m-%d %H:%M:%f', 'now'))",
                          {key, user_key, dump_json(reply.json())});
  if (!kept) return;
  // With 101 rows for this user, the subquery lists the 100 newest and the remaining one goes.
  write(db, {"keep_reply: echec purge"}, R"(
      DELETE FROM kept_reply WHERE user_key = ?1 AND rowid NOT IN (
        SELECT rowid FROM kept_reply WHERE user_key = ?1 ORDER BY kept_at DESC, rowid DESC LIMIT ?2))",
        {user_key, kMostKeptReplies});
}

std::optional<Json> kept_reply(Database& db, std::string_view key, std::string_view user_key) {
  if (user_key.empty()) return std::nullopt;
  std::optional<Json> reply =
      query_row(db, "SELECT reply FROM kept_reply WHERE key = ?1 AND user_key = ?2", {key, user_key},
                [](const Row& row) { return read_value(row, 0, As::JsonOrNull); });
  if (!reply || !reply->is_object()) return std::nullopt;
  return reply;
}

void forget_kept_reply(Database& db, std::string_view key) {
  write(db, {"forget_kept_reply: echec"}, "DELETE FROM kept_reply WHERE key = ?1", {key});
}

}  // namespace veltra::database
