/*
 * Turns the files of a TMS-5 export into one grid. Each table is taken from a ring file or,
 * failing that, a merged one, and the tables must load before the SaveIndex is read for patient,
 * date, keratometry and eccentricities. The unit written beside the flat keratometry also decides
 * how the curvature table is read; only without it is the unit guessed from the table itself.
 */
#include "formats/checks.h"
#include "formats/checks/key_file.h"
#include "formats/checks/tms_tables.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

constexpr KeyFile::Layout kSaveIndex{.label = "SaveIndex", .unit_row = 2, .value_row = 3};
constexpr std::string_view kFlatKey = "[Keratometric Index (Ring)]-Kf";
constexpr std::string_view kDateKey = "[Measurement]-Date&Time";

// Empty when the key is absent, which lets the caller fall back on a guess. A unit other than
// "[mm]", even a blank one, counts as dioptres.
std::optional<CurvatureUnit> unit_of(const KeyFile& index, std::string_view key) {
  const KeyFile::Entry* entry = index.find(key);
  if (entry == nullptr) return std::nullopt;
  return entry->unit == "[mm]" ? CurvatureUnit::Millimetres : CurvatureUnit::Dioptres;
}

// The written unit decides, not the size: 43.269 marked "[mm]" is kept as it is, and marked "[D]"
// it becomes 7.8.
std::optional<double> read_radius(KeyFile& index, std::string_view key) {
  const auto k = index.lookup_key_number(key);
  return k && unit_of(index, key) == CurvatureUnit::Dioptres ? convert_curvature(*k) : k;
}

void read_record(KeyFile& index, TopoGrid& grid) {
  const auto last_name = index.lookup_key("[Patient]-Last Name");
  const auto first_name = index.lookup_key("[Patient]-First Name");
  grid.patient_name = join_names(last_name, first_name);
  grid.eye = index.lookup_key("[Patient]-Eye");
  if (const auto date = index.lookup_key(kDateKey)) {
    grid.capture_date = to_iso_datetime(*date, "%Y/%m/%d %H:%M:%S");
    // A date that is present but does not fit the pattern is noted here, before the warning about
    // keys is composed below.
    if (!grid.capture_date) index.note_unreadable_key(kDateKey);
  }
  grid.k_flat = read_radius(index, kFlatKey);
  grid.k_steep = read_radius(index, "[Keratometric Index (Ring)]-Ks");
  grid.k_axis = index.lookup_key_number("[Keratometric Index (Ring)]-Kf Axis");
  index.lookup_key_number("[Keratometric Index (Ring)]-Ks Axis");  // The platform requires it.
  grid.eccentricity = index.lookup_key_number("[Eccentricity (Ring)]-Es");
  grid.steep_eccentricity = index.lookup_key_number("[Eccentricity (Ring)]-Em");
  index.warn_of_missing_keys(grid.warnings);
}

// The HIT, RAD and ROC tables, then the SaveIndex. An export may write its tables merged and numbered
// (X_Merged_HIT_1.csv) in place of ring tables (X_Ring_HIT.csv); a ring table comes first.
std::vector<OptionalFile> tms5_files(Files files) {
  const std::vector<fs::path> sorted = sorted_by_file_name(files);
  auto slots = fill_slots(sorted, {name_holds("Ring_HIT"), name_holds("Ring_RAD"), name_holds("Ring_ROC"),
                                   name_holds("SaveIndex")});
  const auto merged =
      fill_slots(sorted, {name_holds("Merged_HIT_"), name_holds("Merged_RAD_"), name_holds("Merged_ROC_")});
  for (std::size_t table = 0; table < merged.size(); ++table) {
    // Each table falls back on its own, so a ring HIT may stand beside a merged RAD. The merged
    // list must keep the order of the first three slots; the SaveIndex in the fourth is not
    // touched.
    if (!slots[table]) slots[table] = merged[table];
  }
  return slots;
}

}  // namespace

Result<TopoGrid> check_tms5_export(Files files) {
  const auto slots = tms5_files(files);
  TopoGrid grid;
  ASSIGN_OR_RETURN(const TmsTables tables,
                   load_tms_tables(slots[0], slots[1], slots[2], RowLength::Exact, grid.warnings));
  std::optional<CurvatureUnit> unit;
  if (auto index = KeyFile::load(slots[3], kSaveIndex, grid.warnings)) {
    read_record(*index, grid);
    unit = unit_of(*index, kFlatKey);
  }
  // The guess is made only when the SaveIndex did not load or lacks the flat keratometry.
  RETURN_IF_ERROR(place_tms_points(tables, unit ? *unit : guess_curvature_unit(tables), grid));
  return grid;
}

}  // namespace veltra::formats
