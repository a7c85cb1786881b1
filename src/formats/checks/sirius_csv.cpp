/*
 * Reads a Sirius CSV export into a grid of rings and meridians, with tangential curvature and, if
 * present, elevation. One pass sorts the lines into key values and tables, and the table lines are
 * kept unparsed as views into the text, which has to outlive them. The ring count then comes from
 * the radii line and the column count from the first tangential line. The ring and meridian
 * numbers of the grid must be set before place_points parses the cells, since it dereferences
 * both.
 */
#include "formats/checks/sirius_csv.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/checks/refusal.h"
#include "formats/dates.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

enum class Section { None, Radii, Elevation, Tangential };

// By what their title line begins with. The maps that are not used end the one before them.
constexpr std::pair<std::string_view, Section> kSections[] = {
    {"Radii", Section::Radii},
    {"Elevation", Section::Elevation},
    {"Tangential", Section::Tangential},
    {"CornealThickness", Section::None},
    {"RefractiveEquivalentPower", Section::None},
    {"RefractiveFrontalPowerAnterior", Section::None},
    {"RefractiveFrontalPowerPosterior", Section::None},
    {"Curvature", Section::None},
    {"Sagittal", Section::None},
    {"RefractivePower", Section::None},
    {"#End_Table", Section::None},
};

// A name that is absent is none: a word in its place would be taken for a name. The maps have a line for
// each ring.
struct Export {
  std::optional<std::string_view> first_name;
  std::optional<std::string_view> last_name;
  // Zero also stands for a count that was not read; the width of the table is then used instead.
  std::int64_t announced_meridians = 0;
  std::string_view radii;
  Lines elevations;
  Lines tangential_radii;
};

// Warns by itself, so callers can pass an empty result straight on.
std::optional<double> sirius_key_number(std::string_view key, std::string_view text, Warnings& warnings) {
  const auto number = parse_comma_number(text);
  if (!number) warnings.push_back(refused_because("valeur {} illisible (« {} »)", key, text));
  return number;
}

// False for a line that begins with none of the keys.
bool read_key_line(std::string_view line, Export& file, TopoGrid& grid) {
  const std::string_view value = second_field(line, ";").value_or("");
  std::string_view key;
  // Besides testing the line, this stores the candidate in key, where number finds it to name the
  // value in its warning. number must therefore be called after the test that matched.
  const auto is = [&](std::string_view candidate) { return line.starts_with(key = candidate); };
  const auto number = [&] { return sirius_key_number(key, value, grid.warnings); };

  if (is("Patient_First_Name")) {
    file.first_name = value;
  } else if (is("Patient_Last_Name")) {
    file.last_name = value;
  } else if (is("Exam_Eye")) {
    grid.eye = value;
  } else if (is("Export_Date")) {
    grid.capture_date = to_iso_date(value, "%d/%m/%Y");
  } else if (is("Exam_Number_of_Meridians")) {
    const auto count = parse_number<std::int64_t>(value);
    if (!count) grid.warnings.push_back(refused_because("nombre de méridiens illisible (« {} »)", value));
    // An unreadable count leaves the former one in place.
    file.announced_meridians = count.value_or(file.announced_meridians);
  } else if (is("K_Steep_Power")) {
    grid.k_steep = convert_curvature(number());
  } else if (is("K_Flat_Power")) {
    grid.k_flat = convert_curvature(number());
  } else if (is("K_Steep_Axis")) {
    // Parsed just for the warning; the grid takes its axis from the flat one.
    number();
  } else if (is("K_Flat_Axis")) {
    grid.k_axis = number();
  } else {
    // Recognised so that the line is not taken for a table row, though its value is not used.
    return is("Export_Time");
  }
  return true;
}

Export read_lines(std::string_view text, TopoGrid& grid) {
  Export file;
  Section section = Section::None;
  for (const std::string_view line : split_lines(text)) {
    // Key lines are taken out before the section is looked at, so one in the middle of a table is
    // neither a row nor the end of it.
    if (read_key_line(line, file, grid)) continue;
    // The first match wins. No title in the list is the beginning of another, so their order does
    // not matter; a longer title added later would have to stand before a shorter one that begins
    // it.
    const auto* title =
        std::ranges::find_if(kSections, [&](const auto& known) { return line.starts_with(known.first); });
    if (title != std::end(kSections)) {
      section = title->second;
    } else if (section == Section::Radii) {
      file.radii = line;
      // Distances are taken from one line after the title. Closing the section here keeps the
      // lines below from replacing it.
      section = Section::None;
    } else if (section == Section::Elevation) {
      file.elevations.push_back(line);
    } else if (section == Section::Tangential) {
      file.tangential_radii.push_back(line);
    }
  }
  grid.patient_name = join_names(file.first_name, file.last_name);
  return file;
}

// Every field, the one after the final separator included. Spaces mean nothing, even inside a number.
std::vector<std::optional<double>> split_sirius_row(std::string_view line) {
  // "7,5; 8,1;" becomes "7.5;8.1;" and gives three fields, the last one empty. Semicolons are
  // untouched, so the number of fields is still that of the original line.
  std::string pointed = replace_all(line, " ", "");
  std::ranges::replace(pointed, ',', '.');
  const auto fields = split(pointed, ';');
  std::vector<std::optional<double>> cells(fields.size());
  std::ranges::transform(fields, cells.begin(), parse_decimal);
  return cells;
}

std::vector<std::optional<double>> row_of(const Lines& map, std::size_t ring) {
  // A table with fewer lines than there are rings gives empty rows, whose points get 0 without
  // counting as unreadable.
  return ring < map.size() ? split_sirius_row(map[ring]) : std::vector<std::optional<double>>();
}

void place_points(const Export& file, std::size_t columns, TopoGrid& grid) {
  std::size_t unreadable = 0;
  std::size_t ignored = 0;
  // A value of 100 mm or more is no measure.
  const auto measure = [&](std::optional<double> cell) {
    unreadable += !cell;
    return !cell || std::abs(*cell) >= 100 ? 0 : *cell;
  };

  const auto distances = split_sirius_row(file.radii);
  for (std::size_t ring = 0; ring < *grid.ring_number; ++ring) {
    // check_sirius_csv takes ring_number from the separators of this same line, so distances has
    // one entry more than that and the index stays in range.
    unreadable += !distances[ring];
    const auto radii = row_of(file.tangential_radii, ring);
    const auto elevations = row_of(file.elevations, ring);
    // A column counts as measured when both rows reach it; without an elevation table the radii
    // decide alone. With 257 radii and 201 elevations, columns from 201 on get 0 for both and are
    // not counted as unreadable.
    const std::size_t measured =
        file.elevations.empty() ? radii.size() : std::min(radii.size(), elevations.size());
    for (std::size_t column = 0; column < columns; ++column) {
      const double elevation =
          column < std::min(measured, elevations.size()) ? measure(elevations[column]) : 0;
      const double radius = column < measured ? measure(radii[column]) : 0;
      // Columns past the announced meridians never reach add_point, and points that it turns down
      // are counted with them. With 256 columns, 200 announced meridians and 30 rings, 56 × 30 =
      // 1680 points are surplus.
      ignored += column >= *grid.meridian_number ||
                 !add_point(grid, ring, column, distances[ring].value_or(kNotMeasured), std::abs(elevation),
                            convert_curvature(radius));
    }
  }

  if (unreadable > 0) {
    grid.warnings.push_back(
        refused_because("{} valeur(s) illisible(s) dans le CSV, ignorée(s) dans l'aperçu", unreadable));
  }
  if (ignored > 0) {
    grid.warnings.push_back(
        refused_because("les tableaux ont plus de colonnes que les {} méridiens annoncés ({} points ignorés)",
                        *grid.meridian_number, ignored));
  }
}

}  // namespace

Result<TopoGrid> check_sirius_csv(std::string_view text) {
  TopoGrid grid{.is_tangential = true};  // Of the "Tangential" table.
  const Export file = read_lines(text, grid);
  // Each distance is followed by a separator, so "0,2;0,4;0,6;" gives 3 rings.
  const auto rings = static_cast<std::size_t>(std::ranges::count(file.radii, ';'));
  if (rings == 0) return fail("Export Sirius sans distances d'anneaux (ligne « Radii » absente ou vide)");
  if (file.tangential_radii.empty()) {
    return fail(
        "Export Sirius sans tableau « Tangential » : aucune courbure, Orvane importerait une topographie "
        "vide");
  }
  // The first row sets the width for the whole table, and cells beyond it in later rows are not
  // read. The test above ensures that there is a first row.
  const auto columns = static_cast<std::size_t>(std::ranges::count(file.tangential_radii.front(), ';'));
  if (columns == 0) return fail("Export Sirius sans méridien lisible");

  if (file.elevations.empty())
    grid.warnings.push_back(refused_because("le tableau « Elevation » est absent du CSV"));
  if (file.announced_meridians < 0) {
    grid.warnings.push_back(refused_because("nombre de méridiens incorrect ({})", file.announced_meridians));
  }
  // Only the tables are bounded: a count announced larger than they are only leaves meridians empty.
  RETURN_IF_ERROR(check_grid_size(rings, columns));
  grid.ring_number = rings;
  // A count of zero or less falls back on the width of the table.
  grid.meridian_number =
      file.announced_meridians > 0 ? static_cast<std::uint64_t>(file.announced_meridians) : columns;
  grid.points.reserve(rings * columns);
  place_points(file, columns, grid);
  return grid;
}

}  // namespace veltra::formats
