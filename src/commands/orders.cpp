/*
 * Keeps the lens orders of the workstation in its local database; nothing here contacts the
 * platform. Listing and adding work under the key of the signed-in account, while a status change
 * or a deletion finds its order by id. A database call that reports no change is turned into a
 * message that tells a missing order from a refused write.
 */
#include "base/identifier.h"
#include "base/log.h"
#include "base/text.h"
#include "commands/areas.h"
#include "database/lens_orders.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::orders"};

Reply get_lens_orders(AppState& state, const std::optional<std::string>& wearer_id) {
  // At most this many orders are returned, whatever the account holds.
  constexpr std::int64_t kMaxOrders = 1000;
  const std::string account_key = state.auth.current_account_key();
  // Signed out, the list is empty and the reply a success; adding an order in the same state is a
  // failure.
  if (account_key.empty()) return success({{"orders", Json::array()}});
  return success({{"orders", database::get_lens_orders(state.db, account_key, wearer_id, kMaxOrders)}});
}

Reply add_lens_order(AppState& state, const std::string& id, const std::string& wearer_id,
                     const std::string& wearer_name, const std::optional<std::string>& file_id,
                     const std::string& created_at, const Json& data) {
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  RETURN_IF_ERROR(validate_identifier(wearer_id, "wearerId"));
  // The file is optional, but an id that is given must be valid.
  if (file_id) RETURN_IF_ERROR(validate_identifier(*file_id, "fileId"));
  const std::string account_key = state.auth.current_account_key();
  if (account_key.empty()) return failure("Aucun compte Orvane connecté");

  // The wearer's name is stored trimmed, and `data` as its JSON text, with no check on its
  // content.
  const database::LensOrderRow order{id,      account_key, wearer_id,      std::string(trim(wearer_name)),
                                     file_id, created_at,  dump_json(data)};
  if (!database::add_lens_order(state.db, order)) return failure("Enregistrement impossible sur le poste");
  // Only the ids are logged, not the wearer's name or the order's data.
  kLog.info("Bon de commande enregistre", {{"order_id", id}, {"wearer_id", wearer_id}});
  return success();
}

// An order that is there was refused by the cache.
Json not_changed(AppState& state, const std::string& id) {
  // The database answers false in both cases, so a second query decides: an id that is found gives
  // `kCacheRefused`, one that is not gives "Commande introuvable".
  return failure(database::has_lens_order(state.db, id) ? kCacheRefused : "Commande introuvable");
}

Reply set_lens_order_status(AppState& state, const std::string& id, const std::string& status) {
  // Only these two exact words are stored; "Placed" would be refused.
  if (status != "prepared" && status != "placed") return failure("Statut de commande inconnu");
  if (!database::set_lens_order_status(state.db, id, status)) return not_changed(state, id);
  return success();
}

Reply delete_lens_order(AppState& state, const std::string& id) {
  if (!database::delete_lens_order(state.db, id)) return not_changed(state, id);
  return success();
}

}  // namespace

void add_order_commands(CommandTable& table) {
  table.add("get_lens_orders", Kind::Async, get_lens_orders, "wearerId");
  table.add("add_lens_order", Kind::Async, add_lens_order, "id", "wearerId", "wearerName", "fileId",
            "createdAt", "data");
  table.add("set_lens_order_status", Kind::Sync, set_lens_order_status, "id", "status");
  table.add("delete_lens_order", Kind::Sync, delete_lens_order, "id");
}

}  // namespace veltra
