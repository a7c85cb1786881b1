/*
 * Records which wearer and file a share came from, one row per client id, and reads the rows back
 * with the wearer's current name and birth date.
 */
#include "database/share_origins.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

constexpr Field kOriginFields[] = {
    {"clientId", "o.client_id", As::TextOrNull},
    {"wearerId", "o.wearer_id", As::Text},
    {"fileId", "o.file_id", As::Text},
    {"lastName", "w.last_name", As::TextOrNull},
    {"firstName", "w.first_name", As::TextOrNull},
    {"birthDate", "w.birth_date", As::TextOrNull},
    {"includeName", "o.include_name", As::Flag},
};

}  // namespace

bool set_share_origin(Database& db, std::string_view client_id, std::string_view wearer_id,
                      std::string_view file_id, bool include_name) {
  // A second call for the same client id replaces the wearer, the file and the flag, while
  // created_at keeps its first value.
  return write(db, {"set_share_origin echec"}, R"(
      INSERT INTO share_origin (client_id, wearer_id, file_id, include_name) VALUES (?1, ?2, ?3, ?4)
      ON CONFLICT(client_id) DO UPDATE SET wearer_id = ?2, file_id = ?3, include_name = ?4)",
               {client_id, wearer_id, file_id, include_name});
}

std::map<std::string, ShareOriginRecord> share_origins(Database& db) {
  std::map<std::string, ShareOriginRecord> by_client;
  // The LEFT JOIN keeps a share whose wearer is not in the cache; its name and birth date are then
  // null.
  for (Json& origin : query_records(db, "share_origins", kOriginFields,
                                    "FROM share_origin o LEFT JOIN wearers w ON w.id = o.wearer_id")) {
    // SQLite lets a text key be NULL; such a row names no share.
    const std::optional<std::string> client_id = JsonView(origin)["clientId"].text();
    if (client_id) by_client[*client_id] = std::move(origin);
  }
  return by_client;
}

}  // namespace veltra::database
