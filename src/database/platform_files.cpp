/*
 * Writes the platform's files, eyes and lenses into the cache and reads them back as JSON records.
 * Each upsert is one statement keyed by the platform's id: it inserts a new row, or updates the
 * columns that may change and stamps synced_at again. Reads go through the field tables, which
 * pair a JSON key with a column and a conversion. The topography counts are flat columns in the
 * table but nested in the JSON, so writing an eye flattens them and reading it nests them again.
 */
#include "database/platform_files.h"

#include "database/sql/record.h"

namespace veltra::database {
namespace {

// The three counts come out at the top level under these keys; nest_topography_counts relies on
// the same spelling to move them.
constexpr Field kEyeFields[] = {
    {"side", "side", As::Text},
    {"sphere", "sphere", As::NumberOrNull},
    {"cylinder", "cylinder", As::NumberOrNull},
    {"axis", "axis", As::NumberOrNull},
    {"addition", "addition", As::NumberOrNull},
    {"kFlat", "k_flat", As::NumberOrNull},
    {"kSteep", "k_steep", As::NumberOrNull},
    {"keratometryAxis", "keratometry_axis", As::NumberOrNull},
    {"eccentricity", "eccentricity", As::NumberOrNull},
    {"steepEccentricity", "steep_eccentricity", As::NumberOrNull},
    {"hvid", "hvid", As::NumberOrNull},
    {"pupilDiameter", "pupil_diameter", As::NumberOrNull},
    {"topographer", "topographer", As::TextOrNull},
    {"hasTopography", "has_topography", As::Flag},
    {"ringNumber", "topo_ring_number", As::IntegerOrNull},
    {"meridianNumber", "topo_meridian_number", As::IntegerOrNull},
    {"pointCount", "topo_point_count", As::IntegerOrNull},
};

constexpr Field kLensFields[] = {
    {"side", "side", As::Text},         {"model", "model", As::TextOrNull},
    {"type", "type", As::TextOrNull},   {"material", "material", As::TextOrNull},
    {"color", "color", As::TextOrNull}, {"parameters", "parameters", As::JsonOrList},
};

// The prefixes f and l are the aliases set by the join in get_wearer_lens_history, so both must
// change together.
constexpr Field kHistoryFields[] = {
    {"fileId", "f.id", As::Text},         {"createdAt", "f.created_at", As::TextOrNull},
    {"side", "l.side", As::Text},         {"model", "l.model", As::TextOrNull},
    {"type", "l.type", As::TextOrNull},   {"material", "l.material", As::TextOrNull},
    {"color", "l.color", As::TextOrNull}, {"params", "l.parameters", As::JsonOrList},
};

// The counts go under `topography`, or nowhere when the eye has none.
void nest_topography_counts(CachedEye& eye) {
  for (const char* key : {"ringNumber", "meridianNumber", "pointCount"}) {
    // The copy must come before the erase. An eye without topography loses the three keys and gets
    // no `topography` member.
    if (eye["hasTopography"] == true) eye["topography"][key] = eye[key];
    eye.erase(key);
  }
}

}  // namespace

void upsert_file(Database& db, const PlatformFileRow& file, std::string_view account_key) {
  // Creation date, wearer and account have their own rules on conflict, but the other columns are
  // overwritten even by null. For example, a file of account A created "2024" and written again
  // with created_at "other", last_update "2025" and an empty key keeps "2024" and A, and takes
  // "2025".
  write(db, {"upsert_file: echec ecriture", {{"file_id", file.id}}}, R"(
      INSERT INTO files (id, wearer_id, created_at, last_update, last_follow_up, created_by, account_id, synced_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, datetime('now'))
      ON CONFLICT(id) DO UPDATE SET
        wearer_id = CASE WHEN EXISTS (SELECT 1 FROM wearers WHERE id = ?2) THEN ?2 ELSE files.wearer_id END,
        last_update = ?4, last_follow_up = ?5, created_by = ?6, synced_at = datetime('now'),
        account_id = CASE WHEN ?7 <> '' THEN ?7 ELSE files.account_id END)",
        {file.id, file.wearer_id, file.created_at, file.last_update, file.last_follow_up, file.created_by,
         account_key});
}

void upsert_eye(Database& db, std::string_view id, std::string_view file_id, Side side, JsonView eye) {
  // A value of the wrong type gives no number and is stored as null: a sphere sent as the text "2"
  // is not converted.
  const auto measure = [&](std::string_view key) { return eye[key].number(); };
  // An eye without a `topography` object gives three nulls.
  const auto count = [&](std::string_view key) { return eye["topography"][key].integer(); };
  // The placeholders follow the order of the value list below, so a new column shifts the numbers
  // in both the insert and the update. An update replaces each measure, and one missing from `eye`
  // becomes null.
  write(db, {"upsert_eye: echec ecriture", {{"eye_id", id}}}, R"(
      INSERT INTO eyes (id, file_id, side, sphere, cylinder, axis, addition, k_flat, k_steep, keratometry_axis,
        eccentricity, steep_eccentricity, hvid, pupil_diameter, topographer, has_topography,
        topo_ring_number, topo_meridian_number, topo_point_count, synced_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, datetime('now'))
      ON CONFLICT(id) DO UPDATE SET
        sphere = ?4, cylinder = ?5, axis = ?6, addition = ?7, k_flat = ?8, k_steep = ?9, keratometry_axis = ?10,
        eccentricity = ?11, steep_eccentricity = ?12, hvid = ?13, pupil_diameter = ?14, topographer = ?15,
        has_topography = ?16, topo_ring_number = ?17, topo_meridian_number = ?18, topo_point_count = ?19,
        synced_at = datetime('now'))",
        {id, file_id, side_label(side), measure("sphere"), measure("cylinder"), measure("axis"),
         measure("addition"), measure("kFlat"), measure("kSteep"), measure("keratometryAxis"),
         measure("eccentricity"), measure("steepEccentricity"), measure("hvid"), measure("pupilDiameter"),
         eye["topographer"].text(), eye["hasTopography"].boolean().value_or(false), count("ringNumber"),
         count("meridianNumber"), count("pointCount")});
}

void upsert_lens(Database& db, std::string_view id, std::string_view file_id, Side side, JsonView lens) {
  // Parameters are stored as JSON text. When `lens` has none, the text is a JSON null, which reads
  // back as null and not as an empty list.
  write(db, {"upsert_lens: echec ecriture", {{"lens_id", id}}}, R"(
      INSERT INTO lenses (id, file_id, side, model, type, material, color, parameters, synced_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, datetime('now'))
      ON CONFLICT(id) DO UPDATE SET
        model = ?4, type = ?5, material = ?6, color = ?7, parameters = ?8, synced_at = datetime('now'))",
        {id, file_id, side_label(side), lens["model"].text(), lens["type"].text(), lens["material"].text(),
         lens["color"].text(), dump_json(lens["parameters"].json())});
}

void forget_lens(Database& db, std::string_view file_id, Side side) {
  write(db, {"forget_lens: echec ecriture", {{"file_id", file_id}}},
        "DELETE FROM lenses WHERE file_id = ?1 AND side = ?2", {file_id, side_label(side)});
}

void forget_eye(Database& db, std::string_view file_id, Side side) {
  write(db, {"forget_eye: echec ecriture", {{"file_id", file_id}}},
        "DELETE FROM eyes WHERE file_id = ?1 AND side = ?2", {file_id, side_label(side)});
  // Lenses are tied to a file and a side, not to the eye's id, so the lens of that side needs its
  // own deletion.
  forget_lens(db, file_id, side);
}

bool file_has_eyes(Database& db, std::string_view file_id) {
  // An unknown file counts 0 and gives false.
  return Connection(db).select_integer("SELECT COUNT(*) FROM eyes WHERE file_id = ?1", {file_id}) > 0;
}

bool file_of_another_account(Database& db, std::string_view file_id, std::string_view account_key) {
  // A file that is unknown, or whose account is empty or null, belongs to nobody else and gives
  // false. With an empty `account_key`, any file that has an account counts as another's.
  return Connection(db).select_integer(
             "SELECT COUNT(*) FROM files WHERE id = ?1 AND account_id <> '' AND account_id <> ?2",
             {file_id, account_key}) > 0;
}

std::vector<CachedEye> get_eyes_for_file(Database& db, std::string_view file_id) {
  // Sides are stored as OD for right and OG for left, so alphabetical order puts the right eye
  // first.
  std::vector<CachedEye> eyes = query_records(db, "get_eyes_for_file", kEyeFields,
                                              "FROM eyes WHERE file_id = ?1 ORDER BY side", {file_id});
  for (CachedEye& eye : eyes) nest_topography_counts(eye);
  return eyes;
}

std::vector<CachedLens> get_lenses_for_file(Database& db, std::string_view file_id) {
  return query_records(db, "get_lenses_for_file", kLensFields, "FROM lenses WHERE file_id = ?1 ORDER BY side",
                       {file_id});
}

std::vector<LensHistoryEntry> get_wearer_lens_history(Database& db, std::string_view wearer_id) {
  // The inner join drops files without a lens. SQLite ranks null lowest, so files without a
  // creation date come last in this descending order.
  return query_records(db, "get_wearer_lens_history", kHistoryFields, R"(
      FROM files f JOIN lenses l ON l.file_id = f.id
      WHERE f.wearer_id = ?1 ORDER BY f.created_at DESC, l.side ASC)",
                       {wearer_id});
}

}  // namespace veltra::database
