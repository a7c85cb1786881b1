#include "database/wearer_records.h"

#include "commands/areas.h"
#include "database/platform_files.h"

namespace veltra {
namespace {

using OptionalText = std::optional<std::string>;

Reply set_current_lens(AppState& state, const std::string& wearer_id, const std::string& side,
                       const OptionalText& file_id, const OptionalText& model, const OptionalText& type,
                       const OptionalText& material, const OptionalText& color,
                       const std::optional<Json>& params) {
  const OptionalText params_text = params ? OptionalText(dump_json(*params)) : std::nullopt;
  return outcome(database::set_current_lens(
                     state.db, {wearer_id, side, file_id, model, type, material, color, params_text}),
                 kCacheRefused);
}

Reply clear_current_lens(AppState& state, const std::string& wearer_id, const std::string& side) {
  return outcome(database::clear_current_lens(state.db, wearer_id, side), kCacheRefused);
}

Reply get_all_current_lenses(AppState& state) {
  return success({{"lenses", database::get_all_current_lenses(state.db)}});
}

Reply get_wearer_lens_history(AppState& state, const std::string& wearer_id) {
  return success({{"lenses", database::get_wearer_lens_history(state.db, wearer_id)}});
}

Reply get_wearer_local_info(AppState& state, const std::string& wearer_id) {
  Result<Json> card = database::get_wearer_info(state.db, wearer_id);
  if (!card) return failure("fiche locale illisible");
  return success({{"info", *std::move(card)}});
}

Reply set_wearer_local_info(AppState& state, const std::string& wearer_id, const Json& data) {
  return outcome(database::set_wearer_info(state.db, wearer_id, dump_json(data)), kCacheRefused);
}

}  // namespace

void add_wearer_record_commands(CommandTable& table) {
  table.add("set_current_lens", Kind::Sync, set_current_lens, "wearerId", "side", "fileId", "model",
            "lensType", "material", "color", "params");
  table.add("clear_current_lens", Kind::Sync, clear_current_lens, "wearerId", "side");
  table.add("get_all_current_lenses", Kind::Sync, get_all_current_lenses);
  table.add("get_wearer_lens_history", Kind::Sync, get_wearer_lens_history, "wearerId");
  table.add("get_wearer_local_info", Kind::Sync, get_wearer_local_info, "wearerId");
  table.add("set_wearer_local_info", Kind::Sync, set_wearer_local_info, "wearerId", "data");
}

}  // namespace veltra
