/*
 * Turns the files of a TMS-4 export into one grid, and gathers warnings about what the platform
 * would refuse or mix up on import. The three tables are loaded first, because the call fails
 * without a usable pair of them. The cross-reference then gives the patient, date and keratometry,
 * and the unit of the curvatures is guessed from their size before the points are placed. A
 * missing or foreign cross-reference costs only header values or a warning, not the points.
 */
#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/key_file.h"
#include "formats/checks/tms_tables.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

// The platform reads the first record alone, whichever exam the tables are of.
constexpr KeyFile::Layout kXref{.label = "XREF.dat", .value_row = 2};

// The layout names no unit row, so size decides: 43.269 lies between 20 and 60 and becomes 7.8 mm,
// while 7.94 is kept as a radius already.
std::optional<double> as_radius(std::optional<double> k) {
  return k && looks_like_dioptres(*k) ? convert_curvature(*k) : k;
}

bool is_xref(const std::string& name) {
  return to_lower(name) == "xref.dat";
}

void read_record(KeyFile& xref, TopoGrid& grid) {
  const auto last_name = xref.lookup_key("-Last Name");
  const auto first_name = xref.lookup_key("-First Name");
  grid.patient_name = join_names(last_name, first_name);
  grid.eye = xref.lookup_key("Patient Record-Eye");
  if (const auto date = xref.lookup_key("Patient Record-Date&Time")) {
    // Day first, then year first: 2023/01/02 fails the first pattern and is read by the second. If
    // both fail, the date stays empty.
    grid.capture_date = to_iso_datetime(*date, "%d/%m/%Y %H:%M:%S");
    if (!grid.capture_date) grid.capture_date = to_iso_datetime(*date, "%Y/%m/%d %H:%M:%S");
  }
  grid.k_flat = as_radius(xref.lookup_key_number("Patient Record-SimK2"));
  grid.k_axis = xref.lookup_key_number("Patient Record-SimK2 Ang.");
  grid.k_steep = as_radius(xref.lookup_key_number("Patient Record-SimK1"));
  xref.lookup_key_number("Patient Record-SimK1 Ang.");  // The platform requires it.
  xref.warn_of_missing_keys(grid.warnings);
}

// "I7" of "C:\DATA\HIT_I7.DAT".
std::string_view exam_stem(std::string_view path) {
  // Without a dot, rfind gives npos and substr keeps the whole name. The result is a view into
  // path, which must outlive it.
  const std::string_view name = after_last(after_last(path, '\\'), '/');
  return trim(after_last(name.substr(0, name.rfind('.')), '_'));
}

void warn_of_other_exam(const KeyFile& xref, std::string_view rad_name, Warnings& warnings) {
  const KeyFile::Entry* recorded_file = xref.find("Patient Record-Filename");
  // No recorded name, or an empty stem on either side, proves no mismatch and passes in silence.
  if (recorded_file == nullptr) return;
  const std::string_view recorded = exam_stem(recorded_file->value);
  const std::string_view shown = exam_stem(rad_name);
  if (recorded.empty() || shown.empty() || equals_ignoring_ascii_case(recorded, shown)) return;
  warnings.push_back(fmt::format(
      "XREF.dat commence par un autre examen ({0}) que celui-ci ({1}) : Orvane reprendra l'en-tête de "
      "{0} (patient, date, kératométrie), qui ne correspond pas à cette topographie.",
      recorded, shown));
}

// The scan leaves out the cross-reference of a folder whose list does not name the exam.
bool folder_holds_xref(const OptionalFile& table) {
  if (!table) return false;
  // With an error_code the iterator does not throw: a folder that cannot be read counts as one
  // without a cross-reference.
  std::error_code error;
  for (fs::directory_iterator entry(table->parent_path(), error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_xref(file_name(entry->path()))) return true;
  }
  return false;
}

}  // namespace

Result<TopoGrid> check_tms4_export(Files files) {
  const auto slots = fill_slots(sorted_by_file_name(files),
                                {name_holds("HIT"), name_holds("RAD"), name_holds("ROC"), is_xref});

  TopoGrid grid;
  ASSIGN_OR_RETURN(const TmsTables tables,
                   load_tms_tables(slots[0], slots[1], slots[2], RowLength::AtLeast, grid.warnings));
  // slots[1] is set by now, since load_tms_tables fails without a RAD file.
  if (!slots[3] && folder_holds_xref(slots[1])) {
    grid.warnings.push_back(fmt::format(
        "Examen {} absent de la liste XREF.dat de son dossier : Orvane refusera l'import de cette "
        "topographie (données patient manquantes).",
        exam_stem(tables.rad_name)));
  } else if (auto xref = KeyFile::load(slots[3], kXref, grid.warnings)) {
    // The first record fills the header even when the next call finds that it belongs to another
    // exam.
    read_record(*xref, grid);
    warn_of_other_exam(*xref, tables.rad_name, grid.warnings);
  }

  const CurvatureUnit unit = guess_curvature_unit(tables);
  if (unit == CurvatureUnit::Millimetres) {
    grid.warnings.push_back(
        "Courbures exportées en rayons (mm) : le lecteur TMS-4 de Orvane échoue sur ce cas, l'import sera "
        "refusé.");
  }
  RETURN_IF_ERROR(place_tms_points(tables, unit, grid));
  return grid;
}

}  // namespace veltra::formats
