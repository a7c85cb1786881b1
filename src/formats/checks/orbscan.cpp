/*
 * Turns the text files of one Orbscan export into a cartesian grid of elevation and curvature
 * points. Files are chosen by name, the texts that hold a map title are kept, rows are read from a
 * title to its closing line, and the two tables are merged at equal row and column. Cells are
 * views into the kept texts, so those texts have to outlive the tables. Flaws that would make the
 * platform refuse the import become warnings on the grid, while a failure is returned when neither
 * map is usable or the grid size is rejected.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/refusal.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

// Used on a whole text, to find the file that holds the map, and then on single lines, to find
// where its table starts. The titles hold no line feed, so a text that passes has at least one
// line that passes too.
bool is_curvature_map_title(std::string_view text) {
  return text.contains("Keratometric Tangential") || text.contains("Anterior Tangential");
}

bool is_elevation_map_title(std::string_view text) {
  return text.contains("True Elevation Anterior");
}

// The texts of the files that hold each map, which may be the same file.
struct MapTexts {
  std::optional<std::string> curvature;
  std::optional<std::string> elevation;
};

// A table on an x/y grid: a line "X…::x, cells" for each row, closed by a line "Y…::y of each column".
struct OrbscanMap {
  // An x that cannot be read stays as an empty entry, so that xs and rows keep the same indices.
  std::vector<std::optional<double>> xs;
  std::vector<std::optional<double>> ys;
  // The cells after the x, not yet parsed. A row may hold fewer of them than there are columns.
  std::vector<std::vector<std::string_view>> rows;
  std::string_view unit;
  bool has_bad_line = false;

  bool is_usable() const { return !xs.empty() && !ys.empty(); }
};

struct Maps {
  std::optional<OrbscanMap> curvature;
  std::optional<OrbscanMap> elevation;
};

// The looser match is tried only when no name holds "TXT", so one upper-case name is enough to
// leave the lower-case files out.
std::vector<fs::path> choose_candidates(Files sorted, Warnings& warnings) {
  std::vector<fs::path> candidates;
  std::ranges::copy_if(sorted, std::back_inserter(candidates), name_holds("TXT"), file_name);
  if (!candidates.empty()) return candidates;
  std::ranges::copy_if(sorted, std::back_inserter(candidates), name_holds_any_case("txt"), file_name);
  if (!candidates.empty()) {
    warnings.push_back(
        "Extension « .txt » en minuscules : Orvane refuserait l'import (il ne lit que les fichiers « .TXT "
        "»).");
  }
  return candidates;
}

MapTexts find_map_texts(Files candidates, Warnings& warnings) {
  MapTexts texts;
  for (const fs::path& file : candidates) {
    // Reading stops once both maps are found. Until then a later file with the same title replaces
    // the earlier one, and a file that cannot be read costs a warning, not the whole check.
    if (texts.curvature && texts.elevation) break;
    const auto text = read_export_text(file, "\t:");
    if (!text) warnings.push_back(text.error());
    if (text && is_curvature_map_title(*text)) texts.curvature = *text;
    if (text && is_elevation_map_title(*text)) texts.elevation = *text;
  }
  if (!texts.curvature) {
    warnings.push_back(
        "Carte de courbure (Keratometric / Anterior Tangential) introuvable : courbure non affichée. Orvane "
        "refuserait l'import.");
  }
  if (!texts.elevation) {
    warnings.push_back(
        "Carte d'élévation (True Elevation Anterior) introuvable : élévation non affichée. Orvane refuserait "
        "l'import.");
  }
  return texts;
}

struct TableLine {
  std::string_view label;
  std::string_view content;
};

// The flag is or-ed, so a good line never clears what a bad one set. "X::1::2" has three pieces:
// it sets the flag, and "1" is still used as the content.
TableLine split_orbscan_row(std::string_view line, bool& has_bad_line) {
  const auto pieces = split_at(line, "::");
  has_bad_line |= pieces.size() != 2;
  return {pieces[0], pieces.size() > 1 ? pieces[1] : ""};
}

// The unit stands in the second pair of brackets.
std::optional<std::string_view> unit_of(std::string_view label) {
  std::string_view group;
  for (int pair = 0; pair < 2; ++pair) {
    // With "X[1] [mm]" the first turn yields "1" and leaves " [mm]", and the second yields "mm".
    // Without a "[" the search for "]" starts at npos and finds nothing, so the test on close
    // covers both brackets.
    const std::size_t open = label.find('[');
    const std::size_t close = label.find(']', open);
    if (close == label.npos) return std::nullopt;
    group = label.substr(open + 1, close - open - 1);
    label.remove_prefix(close + 1);
  }
  return group;
}

void read_row_line(std::string_view line, OrbscanMap& map) {
  const auto [label, content] = split_orbscan_row(line, map.has_bad_line);
  const auto fields = split(content, '\t');
  map.xs.push_back(parse_decimal(fields.front()));
  map.rows.emplace_back(fields.begin() + 1, fields.end());
  const auto unit = unit_of(label);
  map.has_bad_line |= !unit;
  // A row without a unit keeps the one before it; otherwise the last row decides.
  map.unit = unit.value_or(map.unit);
}

void read_column_line(std::string_view line, OrbscanMap& map) {
  const auto fields = split(trim(split_orbscan_row(line, map.has_bad_line).content), '\t');
  // The y values replace those read before, whereas row lines add to theirs.
  map.ys.resize(fields.size());
  std::ranges::transform(fields, map.ys.begin(), parse_decimal);
}

OrbscanMap extract_orbscan_map(std::string_view text, bool (*is_title)(std::string_view)) {
  OrbscanMap map;
  bool in_map = false;
  for (const std::string_view line : lf_lines(text)) {
    // The title opens the table and the "Y" line closes it, so lines outside a table that happen
    // to begin with X or Y are not read.
    in_map = in_map || is_title(line);
    if (in_map && line.starts_with('X')) read_row_line(line, map);
    if (in_map && line.starts_with('Y')) {
      read_column_line(line, map);
      in_map = false;
    }
  }
  return map;
}

void warn_of_map_shapes(const Maps& maps, Warnings& warnings) {
  const auto& [curvature, elevation] = maps;
  if ((curvature && curvature->has_bad_line) || (elevation && elevation->has_bad_line)) {
    warnings.push_back(would_be_refused("Ligne de table au format inattendu"));
  }
  if (curvature && elevation &&
      (curvature->xs.size() != elevation->xs.size() || curvature->ys.size() != elevation->ys.size())) {
    warnings.push_back(would_be_refused("Cartes de tailles différentes (élévation {} × {}, courbure {} × {})",
                                        elevation->xs.size(), elevation->ys.size(), curvature->xs.size(),
                                        curvature->ys.size()));
  }
}

void read_header(std::string_view text, TopoGrid& grid) {
  for (const std::string_view line : lf_lines(text)) {
    if (line.starts_with("Patient Name: First, Last::")) grid.patient_name = second_field(line, "::");
    if (line.starts_with("Patient Eye::")) grid.eye = second_field(line, "::");
    if (!line.starts_with("Acquire: Date, Time::")) continue;
    // The prefix just matched contains "::", which is why the second field is taken without a
    // test.
    const std::string_view field = *second_field(line, "::");
    // The day comes first and a tab parts date from time: "05/03/2021", a tab and "14:07:30" is
    // the 5th of March.
    if (auto date = to_iso_datetime(field, "%d/%m/%Y\t%H:%M:%S")) {
      grid.capture_date = std::move(date);
    } else {
      grid.warnings.push_back(would_be_refused("Date d'acquisition illisible (« {} »)", field));
    }
  }
}

// Heights are kept in mm; a map labelled in micrometres is brought to mm.
double height_scale(const std::optional<OrbscanMap>& elevation) {
  if (!elevation) return 1;
  const std::string_view unit = trim(elevation->unit);
  // The first two spellings look alike but differ in code point, the micro sign and the Greek mu.
  // A height of 12.5 in such a map becomes 0.0125 mm, and other units leave the numbers unchanged.
  const bool in_micrometres = unit == "µm" || unit == "μm" || equals_ignoring_ascii_case(unit, "um") ||
                              equals_ignoring_ascii_case(unit, "microns");
  return in_micrometres ? 0.001 : 1;
}

// A cell that says "NULL" was not measured; any other that gives no number is counted as missing.
std::optional<double> read_cell(const std::optional<OrbscanMap>& map, std::size_t row, std::size_t column,
                                std::size_t& missing) {
  // An absent map adds nothing to the count, since find_map_texts has already warned of a missing
  // one.
  if (!map) return std::nullopt;
  // A row that is too short gives an empty cell instead of a read past its end.
  const std::string_view cell =
      row < map->rows.size() && column < map->rows[row].size() ? map->rows[row][column] : "";
  const auto value = parse_decimal(cell);
  missing += !value && !cell.contains("NULL");
  return value;
}

Result<> place_points(const Maps& maps, const OrbscanMap& primary, TopoGrid& grid) {
  // The size is checked before the product is reserved and the loops run.
  RETURN_IF_ERROR(check_grid_size(primary.xs.size(), primary.ys.size()));
  // With these units the cells already hold dioptres; otherwise they are taken as radii and
  // converted below.
  const bool in_dioptres = maps.curvature && (maps.curvature->unit == "KD" || maps.curvature->unit == "PD");
  const double height_in_mm = height_scale(maps.elevation);
  std::size_t missing = 0;
  grid.cartesian_points.reserve(primary.xs.size() * primary.ys.size());
  for (std::size_t row = 0; row < primary.xs.size(); ++row) {
    for (std::size_t column = 0; column < primary.ys.size(); ++column) {
      // Without both coordinates there is no place for a point. One unreadable x in a map of three
      // columns adds 3 to the count, and the cells themselves are not looked at.
      if (!primary.xs[row] || !primary.ys[column]) {
        ++missing;
        continue;
      }
      auto elevation = read_cell(maps.elevation, row, column, missing);
      if (elevation) *elevation *= height_in_mm;
      const double written = std::abs(read_cell(maps.curvature, row, column, missing).value_or(0));
      grid.cartesian_points.push_back(
          {row, column, *primary.xs[row], *primary.ys[column], measured_or_marker(elevation),
           measured_or_marker(in_dioptres ? written : convert_curvature(written))});
    }
  }
  if (missing > 0) {
    grid.warnings.push_back(
        would_be_refused("{} valeur(s) absente(s) ou illisible(s) dans les tables", missing));
  }
  return {};
}

}  // namespace

Result<TopoGrid> check_orbscan_export(Files files) {
  TopoGrid grid{.is_cartesian = true, .is_tangential = true};  // Of a tangential map.
  const MapTexts texts =
      find_map_texts(choose_candidates(sorted_by_file_name(files), grid.warnings), grid.warnings);
  Maps maps;
  if (texts.curvature) maps.curvature = extract_orbscan_map(*texts.curvature, is_curvature_map_title);
  if (texts.elevation) maps.elevation = extract_orbscan_map(*texts.elevation, is_elevation_map_title);
  warn_of_map_shapes(maps, grid.warnings);

  // Curvature leads if it is usable. The coordinates of the leading map serve for both, since
  // cells are matched by index and not by position.
  const auto& primary = maps.curvature && maps.curvature->is_usable() ? maps.curvature : maps.elevation;
  if (!primary || !primary->is_usable()) return fail("Aucune carte Orbscan lisible dans ces fichiers");
  // A usable map was found, so at least one text exists, and the second dereference cannot meet an
  // empty one.
  read_header(texts.elevation ? *texts.elevation : *texts.curvature, grid);
  RETURN_IF_ERROR(place_points(maps, *primary, grid));
  return grid;
}

}  // namespace veltra::formats
