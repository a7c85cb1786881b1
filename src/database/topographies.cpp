/*
 * Stores topographies by id and reads back one per file and side, with or without its points. Both
 * reads share select_latest, whose first three columns are fixed so that read_meta serves either.
 * A separate table maps a file to the files whose topographies stand in for its own, one JSON
 * object per file.
 */
#include "database/topographies.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

// The counts, then `more_columns`. The row is chosen first, so that no point list goes through the sort.
std::string select_latest(std::string_view more_columns) {
  // `more_columns` is pasted right after point_count, so it is empty or brings its own leading
  // comma, and its columns start at index 3. synced_at holds whole seconds: of two rows written
  // within the same one, the higher rowid wins.
  return fmt::format(R"(
      SELECT ring_number, meridian_number, point_count{} FROM topographies
      WHERE rowid = (SELECT rowid FROM topographies WHERE file_id = ?1 AND side = ?2
                     ORDER BY synced_at DESC, rowid DESC LIMIT 1))",
                     more_columns);
}

TopographyMeta read_meta(const Row& row) {
  return {row.integer(0), row.integer(1), row.integer(2)};
}

CachedTopography read_topography(const Row& row) {
  std::optional<std::string> points = row.text(4);
  // json_valid stops reading at a NUL.
  const bool is_sound = points && row.integer(5) == 1 && !points->contains('\0');
  // Damaged points cost only the points: the id and the counts are still returned, with "[]" as
  // the list.
  return {row.text(3).value_or(""), read_meta(row), is_sound ? *std::move(points) : "[]"};
}

}  // namespace

bool upsert_topography(Database& db, const TopographyRow& topography) {
  // Bound by position, in the order of TopographyRow's fields.
  const auto& [id, eye_id, file_id, side, meta, points] = topography;
  return write(db, {"upsert_topography: echec ecriture", {{"topo_id", id}}}, R"(
      INSERT INTO topographies
        (id, eye_id, file_id, side, ring_number, meridian_number, point_count, points, synced_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, datetime('now'))
      ON CONFLICT(id) DO UPDATE SET
        ring_number = ?5, meridian_number = ?6, point_count = ?7, points = ?8, synced_at = datetime('now'))",
               {id, eye_id, file_id, side_label(side), meta.ring_number, meta.meridian_number,
                meta.point_count, points});
}

bool delete_topography(Database& db, std::string_view id) {
  // True also when no row had this id, as write() does not look at the count.
  return write(db, {"delete_topography: echec ecriture", {{"topo_id", id}}},
               "DELETE FROM topographies WHERE id = ?1", {id});
}

std::optional<TopographyMeta> get_topography_meta(Database& db, std::string_view file_id, Side side) {
  return query_row(db, select_latest(""), {file_id, side_label(side)}, read_meta);
}

std::optional<CachedTopography> get_topography_points(Database& db, std::string_view file_id, Side side) {
  return query_row(db, select_latest(", id, points, json_valid(points)"), {file_id, side_label(side)},
                   read_topography);
}

bool set_file_topo_origin(Database& db, std::string_view file_id, const Json& origins) {
  // The object is replaced whole: a side left out of `origins` loses its former origin.
  return write(db, {"set_file_topo_origin echec"}, R"(
      INSERT INTO file_topo_origin (file_id, data) VALUES (?1, ?2)
      ON CONFLICT(file_id) DO UPDATE SET data = ?2)",
               {file_id, dump_json(origins)});
}

std::optional<std::string> get_file_topo_origin(Database& db, std::string_view file_id, Side side) {
  const std::optional<Json> origins =
      query_row(db, "SELECT data FROM file_topo_origin WHERE file_id = ?1", {file_id},
                [](const Row& row) { return read_value(row, 0, As::JsonOrNull); });
  if (!origins) return std::nullopt;
  std::string origin = JsonView(*origins)[side_label(side)].text_or("");
  // With {"OD": "A", "OG": "B"} stored for file "A", OD gives nothing, since "A" is the file
  // itself, and OG gives "B".
  if (origin.empty() || origin == file_id) return std::nullopt;
  return origin;
}

}  // namespace veltra::database
