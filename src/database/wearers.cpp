#include "database/wearers.h"

#include "base/text.h"
#include "database/search_key.h"
#include "database/sql/record.h"
#include "database/wearer_order.h"

namespace veltra::database {
namespace {

// Changes no row for a known wearer whose last update is the same, or is not given.
constexpr char kWriteWearer[] = R"(
    INSERT INTO wearers
      (id, first_name, last_name, birth_date, last_update, account_id, search_key, owner_name, synced_at)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, datetime('now'))
    ON CONFLICT(id) DO UPDATE SET
      first_name = ?2, last_name = ?3, birth_date = ?4, last_update = ?5,
      account_id = CASE WHEN ?6 <> '' THEN ?6 ELSE wearers.account_id END,
      search_key = ?7, owner_name = ?8, synced_at = datetime('now')
    WHERE wearers.last_update IS NULL OR wearers.last_update <> ?5)";

constexpr char kRefreshAccount[] = R"(
    UPDATE wearers SET account_id = ?2, owner_name = ?3
    WHERE id = ?1 AND (account_id IS NOT ?2 OR owner_name IS NOT ?3))";

constexpr Field kSearchFields[] = {
    {"id", "w.id", As::Text},
    {"firstName", "w.first_name", As::Text},
    {"lastName", "w.last_name", As::Text},
    {"birthDate", "w.birth_date", As::TextOrNull},
    {"lastUpdate", "w.last_update", As::TextOrNull},
    {"ownerName", "w.owner_name", As::TextOrNull},
    {"lastActivity", "o.activity", As::TextOrNull},
};

// A name is written with the straight apostrophe of a keyboard or with the typographic one of a letter or a
// phone, and the fitter cannot tell which: an apostrophe typed matches any of them. The keys keep theirs.
constexpr std::u32string_view kApostrophes = U"'\u2018\u2019\u02BC";

// A GLOB pattern of the typed text anywhere in a key: "**" for an empty text. Every other character matches
// only itself.
std::string search_pattern(std::string_view typed) {
  std::string pattern = "*";
  for (const char32_t c : decode_utf8(normalize_search_text(typed))) {
    const bool apostrophe = kApostrophes.contains(c);
    if (!apostrophe && c != U'*' && c != U'?' && c != U'[') {
      append_utf8(pattern, c);
      continue;
    }
    pattern += '[';  // A set, of one character for those that GLOB would read otherwise.
    for (const char32_t member : apostrophe ? kApostrophes : std::u32string_view(&c, 1))
      append_utf8(pattern, member);
    pattern += ']';
  }
  return pattern + '*';
}

// A wearer that cannot be written is logged and holds up no other.
Result<std::size_t> write_wearers(Connection& connection, std::span<const PlatformWearerRow> wearers,
                                  std::string_view account_key) {
  ASSIGN_OR_RETURN(Statement write_wearer, connection.prepare(kWriteWearer));
  ASSIGN_OR_RETURN(Statement refresh_account, connection.prepare(kRefreshAccount));
  ASSIGN_OR_RETURN(std::optional<Statement> mark, prepare_wearer_mark(connection));

  std::size_t count = 0;
  std::size_t failures = 0;
  for (const auto& [id, first_name, last_name, birth_date, last_update, owner_name] : wearers) {
    const Result<int> written =
        write_wearer.execute({id, first_name, last_name, birth_date, last_update, account_key,
                              wearer_search_key(first_name, last_name), owner_name});
    if (!written) {
      ++failures;
      kLog.error("upsert_wearer: echec ecriture", {{"error", written.error()}, {"wearer", id}});
      continue;
    }
    bool changed = *written > 0;
    if (changed) {
      ++count;
    } else if (!account_key.empty()) {
      const Result<int> moved = refresh_account.execute({id, account_key, owner_name});
      changed =
          succeeded(moved, {"upsert_wearer: mise a jour du compte echouee", {{"wearer", id}}}) && *moved > 0;
    }
    // Unmarked, the wearer would be listed by its former keys: better to write nothing.
    if (changed && mark) RETURN_IF_ERROR(mark->execute({id}));
  }
  if (failures > 0 && failures == wearers.size()) return fail("aucun porteur enregistre");
  return count;
}

}  // namespace

std::optional<std::size_t> upsert_wearers(Database& db, std::span<const PlatformWearerRow> wearers,
                                          std::string_view account_key) {
  Connection connection(db);
  Result<Transaction> transaction = connection.begin();
  if (!succeeded(transaction, {"upsert_wearers: ouverture transaction"})) return std::nullopt;
  const Result<std::size_t> count = write_wearers(connection, wearers, account_key);
  if (!succeeded(count, {"upsert_wearer: echec ecriture"})) return std::nullopt;
  if (!succeeded(transaction->commit(), {"upsert_wearers: validation transaction"})) return std::nullopt;
  return *count;
}

std::vector<WearerSearchRow> search_wearers(Database& db, std::string_view typed, std::int64_t limit,
                                            std::string_view account_key, bool reversed, WearerSort sort) {
  if (account_key.empty()) return {};
  Connection connection(db);  // The keys stay as they were brought up to date until the rows are read.
  const Result<std::string> rest = ordered_wearers(connection, account_key, sort, reversed);
  if (!succeeded(rest, {"search_wearers: prepare"})) return {};
  std::vector<WearerSearchRow> found;
  visit_rows(db, "search_wearers", std::nullopt, select_fields(kSearchFields, *rest),
             {account_key, search_pattern(typed), limit},
             [&](const Row& row) { found.push_back(read_record(row, kSearchFields)); });
  return found;
}

std::int64_t count_wearers(Database& db) {
  return Connection(db).select_integer("SELECT COUNT(*) FROM wearers").value_or(0);
}

std::optional<std::string> wearer_birth_date(Database& db, std::string_view wearer_id) {
  const auto dates = Connection(db).select_texts(
      "SELECT birth_date FROM wearers WHERE id = ?1 AND birth_date IS NOT NULL", {wearer_id});
  if (!dates || dates->empty()) return std::nullopt;
  return dates->front();
}

std::int64_t count_wearers_for_account(Database& db, std::string_view account_key) {
  if (account_key.empty()) return 0;
  return Connection(db)
      .select_integer("SELECT COUNT(*) FROM wearers WHERE account_id = ?1", {account_key})
      .value_or(0);
}

}  // namespace veltra::database
