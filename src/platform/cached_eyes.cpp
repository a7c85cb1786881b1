/*
 * Reads eyes and lenses from the cache and joins them into one record per eye, and splits such a
 * record again to write it. Records are matched to a side by their "side" text. Topographies are
 * added as a summary, whether they come from the file itself or from another one.
 */
#include "platform/cached_eyes.h"

#include <algorithm>
#include <span>

namespace veltra {
namespace {

std::optional<Side> side_of(JsonView record) {
  return parse_side(record["side"].text_or(""));
}

std::optional<database::CachedLens> find_lens_for_side(std::span<const database::CachedLens> lenses,
                                                       Side side) {
  // A lens without a model is passed over, so it does not hide a later one of the same side that
  // has it.
  const auto lens = std::ranges::find_if(
      lenses, [&](JsonView each) { return side_of(each) == side && !each["model"].text_or("").empty(); });
  if (lens == lenses.end()) return std::nullopt;
  return std::make_optional(*lens);
}

}  // namespace

std::optional<database::CachedLens> cached_lens_for_side(database::Database& db, std::string_view file_id,
                                                         Side side) {
  return find_lens_for_side(database::get_lenses_for_file(db, file_id), side);
}

std::optional<Json> cached_eye_with_lens(database::Database& db, std::string_view file_id, Side side) {
  for (Json& eye : database::get_eyes_for_file(db, file_id)) {
    if (side_of(eye) != side) continue;
    if (auto lens = cached_lens_for_side(db, file_id, side)) eye["lens"] = *std::move(lens);
    return std::make_optional(std::move(eye));
  }
  return std::nullopt;
}

void cache_eye(database::Database& db, std::string_view file_id, Side side, JsonView eye) {
  // The identifiers follow from the file and the side alone, so writing the same eye again meets
  // the same keys instead of adding rows.
  const std::string id = fmt::format("{}_{}", file_id, side_label(side));
  database::upsert_eye(db, id, file_id, side, eye);
  if (eye["lens"].is_object()) {
    database::upsert_lens(db, id + "_lens", file_id, side, eye["lens"]);
  } else {
    // Otherwise cached_eye_with_lens would go on joining the former lens to an eye that has lost
    // it.
    database::forget_lens(db, file_id, side);
  }
}

void attach_topography(Json& eye, const database::TopographyMeta& meta, std::string_view source_file_id,
                       std::string_view file_id) {
  eye["hasTopography"] = true;
  eye["topography"] = {{"ringNumber", or_null(meta.ring_number)},
                       {"meridianNumber", or_null(meta.meridian_number)},
                       {"pointCount", or_null(meta.point_count)}};
  // The member is left out when the topography is the file's own, so its presence means another
  // source.
  if (source_file_id != file_id) eye["topoFile"] = source_file_id;
}

void fill_local_topographies(database::Database& db, std::string_view file_id, std::vector<Json>& eyes) {
  for (Json& eye : eyes) {
    const std::optional<Side> side = side_of(eye);
    // A missing or non-boolean member counts as no topography. Eyes that have one keep it.
    if (!side || JsonView(eye)["hasTopography"].boolean() == true) continue;
    const std::optional<std::string> origin = database::get_file_topo_origin(db, file_id, *side);
    if (!origin) continue;
    // An origin whose summary is not in the cache leaves the eye as it was.
    if (const auto meta = database::get_topography_meta(db, *origin, *side)) {
      attach_topography(eye, *meta, *origin, file_id);
    }
  }
}

}  // namespace veltra
