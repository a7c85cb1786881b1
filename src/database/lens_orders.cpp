/*
 * Stores lens orders in one table and reads them back as JSON records whose shape is set by a
 * field table. An order enters as prepared; afterwards only its status and update time change
 * here, until it is deleted.
 */
#include "database/lens_orders.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

constexpr Field kOrderFields[] = {
    {"id", "id", As::Text},
    {"wearerId", "wearer_id", As::Text},
    {"wearerName", "wearer_name", As::Text},
    {"fileId", "file_id", As::TextOrNull},
    {"status", "status", As::Text},
    {"createdAt", "created_at", As::Text},
    {"updatedAt", "updated_at", As::Text},
    {"data", "data", As::JsonOrNull},
};

}  // namespace

// The binding goes by position, so its names must follow the member order of LensOrderRow: most
// members are strings, and a swap would still compile. ?6 is used twice, so updated_at starts
// equal to created_at.
bool add_lens_order(Database& db, const LensOrderRow& order) {
  const auto& [id, account_id, wearer_id, wearer_name, file_id, created_at, data] = order;
  return write(db, {"add_lens_order echec"}, R"(
      INSERT INTO lens_order (id, account_id, wearer_id, wearer_name, file_id, status, created_at, updated_at, data)
      VALUES (?1, ?2, ?3, ?4, ?5, 'prepared', ?6, ?6, ?7))",
               {id, account_id, wearer_id, wearer_name, file_id, created_at, data});
}

std::vector<LensOrderRecord> get_lens_orders(Database& db, std::string_view account_id,
                                             const std::optional<std::string>& wearer_id,
                                             std::int64_t limit) {
  // A wearer_id without a value binds as NULL, which makes the bracketed test true for every order
  // of the account.
  return query_records(db, "get_lens_orders", kOrderFields, R"(
      FROM lens_order WHERE account_id = ?1 AND (?2 IS NULL OR wearer_id = ?2)
      ORDER BY created_at DESC LIMIT ?3)",
                       {account_id, wearer_id, limit});
}

bool has_lens_order(Database& db, std::string_view id) {
  return query_row(db, "SELECT 1 FROM lens_order WHERE id = ?1", {id}, [](const Row&) { return true; })
      .has_value();
}

bool set_lens_order_status(Database& db, std::string_view id, std::string_view status) {
  return change_row(
      db, {"set_lens_order_status echec", {{"id", id}}},
      "UPDATE lens_order SET status = ?2, updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now') WHERE id = ?1",
      {id, status});
}

bool delete_lens_order(Database& db, std::string_view id) {
  return change_row(db, {"delete_lens_order echec", {{"id", id}}}, "DELETE FROM lens_order WHERE id = ?1",
                    {id});
}

}  // namespace veltra::database
