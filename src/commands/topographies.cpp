/*
 * Saves the topography of a local file and gives back the stored points of one side. Saving goes
 * through `local_topography`, which checks the input and builds the row before anything is
 * written. Reading goes through `topography_points_reply`, which checks the account and then
 * writes the reply as text around the stored points. Both of these stand outside the unnamed
 * namespace, so other code can call them too.
 */
#include "database/topographies.h"

#include "base/identifier.h"
#include "commands/areas.h"
#include "database/local_files.h"
#include "database/platform_files.h"

namespace veltra {
namespace {

Reply save_local_topography(AppState& state, const std::string& file_id, const std::string& side_text,
                            const Json& points, std::optional<std::uint64_t> ring_number,
                            std::optional<std::uint64_t> meridian_number) {
  ASSIGN_OR_RETURN(const database::TopographyRow row,
                   local_topography(file_id, side_text, points, ring_number, meridian_number));
  if (!database::upsert_topography(state.db, row)) return fail("Enregistrement impossible sur le poste");
  return success({{"pointCount", points.size()}});
}

// An unreadable side, a file of another account and missing points all give the same message, so
// the caller cannot tell them apart.
Reply get_topography_points(AppState& state, const std::string& file_id, const std::string& side_text) {
  const std::optional<Side> side = parse_side(side_text);
  std::optional<std::string> reply = side ? topography_points_reply(state, file_id, *side) : std::nullopt;
  if (!reply) return failure("Topographie non disponible");
  // The reply is already a complete JSON text and goes out without being parsed.
  return JsonText::verbatim(*std::move(reply));
}

}  // namespace

Result<database::TopographyRow> local_topography(const std::string& file_id, const std::string& side_text,
                                                 const Json& points, std::optional<std::uint64_t> ring_number,
                                                 std::optional<std::uint64_t> meridian_number) {
  constexpr std::size_t kMaxPoints = 200'000;
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  if (!database::is_local_file_id(file_id)) return fail("Réservé aux dossiers locaux");
  ASSIGN_OR_RETURN(const Side side, validate_side(side_text));
  // The counts describe the grid of the points: no grid has more rings or meridians than points.
  const auto is_count = [](std::optional<std::uint64_t> count) { return !count || *count <= kMaxPoints; };
  // Absent counts are accepted, an empty grid is not. The bound is inclusive: 200,000 points pass
  // and 200,001 are refused.
  if (!points.is_array() || points.empty() || points.size() > kMaxPoints || !is_count(ring_number) ||
      !is_count(meridian_number)) {
    return fail("Points de topographie invalides");
  }
  // Made from the file and the side, so saving the same side of a file again yields the same id.
  const std::string id = file_id + "_" + side_text;
  const database::TopographyMeta meta{ring_number, meridian_number, points.size()};
  return database::TopographyRow{id, id, file_id, side, meta, dump_json(points)};
}

// The account is checked before the points are read; an empty result covers both a refusal and an
// absence.
std::optional<std::string> topography_points_reply(AppState& state, const std::string& file_id, Side side) {
  // The maps of another account's file are not this fitter's to see.
  if (database::file_of_another_account(state.db, file_id, state.auth.current_account_key())) return {};
  const auto topography = database::get_topography_points(state.db, file_id, side);
  if (!topography) return {};

  // The points go out as they are stored: parsing them would take longer than all the rest.
  const auto count = [](std::optional<std::int64_t> value) { return dump_json(or_null(value)); };
  // The names bind by position and must follow the order of the members.
  const auto& [id, meta, points] = *topography;
  // Doubled braces are literal ones to fmt. The id is escaped by `dump_json`, but `points` is
  // inserted raw, so the stored text must itself be valid JSON. An absent count is written as
  // null.
  return fmt::format(
      R"({{"success":true,"topography":{{"id":{},"meridianNumber":{},"pointCount":{},"points":{},"ringNumber":{}}}}})",
      dump_json(Json(id)), count(meta.meridian_number), count(meta.point_count), points,
      count(meta.ring_number));
}

void add_topography_commands(CommandTable& table) {
  table.add("save_local_topography", Kind::Sync, save_local_topography, "fileId", "side", "points",
            "ringNumber", "meridianNumber");
  table.add("get_topography_points", Kind::Sync, get_topography_points, "fileId", "side");
}

}  // namespace veltra
