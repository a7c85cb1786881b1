/*
 * Keeps one lens mark per wearer and side, and one JSON card per wearer, each write replacing the
 * former row. Marks are read in bulk through the Field list below, which also hides file ids that
 * no longer fit their wearer; the stored id is left as it is. Cards are read one at a time, with a
 * failure kept apart from an absent card.
 */
#include "database/wearer_records.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

// The fileId expression names current_lens in full, so the query must select from that table
// without an alias. The escaped underscore is literal: "local_7" without a row in local_file reads
// as null, while "abc", unknown to both tables, is kept because the file may simply not be listed
// yet.
constexpr Field kCurrentLensFields[] = {
    {"wearerId", "wearer_id", As::Text},
    {"side", "side", As::Text},
    {"model", "model", As::TextOrNull},
    {"type", "type", As::TextOrNull},
    {"material", "material", As::TextOrNull},
    {"color", "color", As::TextOrNull},
    {"params", "params", As::JsonOrNull},
    // A mark that names another wearer's file, or a local file no longer here, names none.
    {"fileId", R"(CASE WHEN EXISTS (SELECT 1 FROM files f WHERE f.id = current_lens.file_id
                         AND f.wearer_id <> current_lens.wearer_id)
        OR EXISTS (SELECT 1 FROM local_file l WHERE l.id = current_lens.file_id
                   AND l.wearer_id <> current_lens.wearer_id)
        OR (current_lens.file_id LIKE 'local\_%' ESCAPE '\'
            AND NOT EXISTS (SELECT 1 FROM local_file l WHERE l.id = current_lens.file_id))
        THEN NULL ELSE current_lens.file_id END)",
     As::TextOrNull},
};

}  // namespace

bool set_current_lens(Database& db, const CurrentLensRow& lens) {
  // Bound by position in the struct's order. The optional fields share one type, so two names
  // swapped here would still compile and store each value in the other's column.
  const auto& [wearer_id, side, file_id, model, type, material, color, params] = lens;
  // The conflict target needs a unique key on (wearer_id, side). An absent field overwrites the
  // former value instead of keeping it.
  return write(db, {"set_current_lens echec", {{"wearer_id", wearer_id}}}, R"(
      INSERT INTO current_lens (wearer_id, side, file_id, model, type, material, color, params, updated_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, datetime('now'))
      ON CONFLICT(wearer_id, side) DO UPDATE SET
        file_id = ?3, model = ?4, type = ?5, material = ?6, color = ?7, params = ?8, updated_at = datetime('now'))",
               {wearer_id, side, file_id, model, type, material, color, params});
}

bool clear_current_lens(Database& db, std::string_view wearer_id, std::string_view side) {
  return write(db, {"clear_current_lens echec", {{"wearer_id", wearer_id}}},
               "DELETE FROM current_lens WHERE wearer_id = ?1 AND side = ?2", {wearer_id, side});
}

std::vector<CurrentLensRecord> get_all_current_lenses(Database& db, std::string_view account_key) {
  // Excludes other accounts instead of asking for this one. For account "A", a wearer listed under
  // "B" is left out, while one with an empty account, or with no row in wearers, is kept. An empty
  // `account_key` leaves out every wearer that has an account.
  return query_records(db, "get_all_current_lenses", kCurrentLensFields, R"(
      FROM current_lens WHERE wearer_id NOT IN
        (SELECT id FROM wearers WHERE account_id <> '' AND account_id <> ?1))",
                       {account_key});
}

bool set_wearer_info(Database& db, std::string_view wearer_id, std::string_view data) {
  return write(db, {"set_wearer_info echec"}, R"(
      INSERT INTO wearer_info (wearer_id, data, updated_at) VALUES (?1, ?2, datetime('now'))
      ON CONFLICT(wearer_id) DO UPDATE SET data = ?2, updated_at = datetime('now'))",
               {wearer_id, data});
}

Result<Json> get_wearer_info(Database& db, std::string_view wearer_id) {
  // select() is called directly because query_row would turn a failed read into an absent value,
  // the same as no card.
  auto cards = Connection(db).select("SELECT data FROM wearer_info WHERE wearer_id = ?1", {wearer_id},
                                     [](const Row& row) { return read_value(row, 0, As::JsonOrNull); });
  if (!succeeded(cards, {"get_wearer_info echec"})) return fail(cards.error());
  // No row and damaged JSON both end as null, the latter through JsonOrNull.
  return cards->empty() ? Json() : std::move(cards->front());
}

}  // namespace veltra::database
