/*
 * Reads one CSV export into a grid and gathers, as warnings, what the platform would refuse.
 * check_atlas_export picks the file and hands its text to read_lines, which makes a single pass:
 * header lines fill the grid or a Header, lines of the power table become Rows. Only then does
 * place_points run, because the ring and meridian counts may have to be derived from the rows.
 * Unreadable cells travel as empty optionals to the place that counts them, so a bad value costs a
 * warning and not the whole display.
 */
#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/refusal.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

constexpr std::string_view kPowerTableTitle =
    "Ring, Point, Distance(MM), Elevation(MM), Power(D), Valid, Extrapolate";

// The "Key, value" lines. A name that is absent is none: a word in its place would be taken for a name.
struct Header {
  std::optional<std::string> last_name;
  std::optional<std::string> first_name;
  std::vector<std::string> unreadable_keys;
};

// The cells of a row of the power table that could be read.
struct Row {
  // Counted from zero, hence the one that count_from adds.
  std::optional<std::uint64_t> ring;
  std::optional<std::uint64_t> meridian;
  std::optional<double> distance;
  std::optional<double> elevation;
  std::optional<double> power;
};

// The platform requires the fraction of a second.
std::optional<std::string> read_export_date(std::string_view value) {
  // Decimal commas are already points here, so 12:30:15,250 also splits into 12:30:15 and 250.
  // Without a point there is no date, and read_header_line notes the key as unreadable.
  const std::size_t point = value.find('.');
  if (point == value.npos) return std::nullopt;
  const auto moment = parse_datetime(value.substr(0, point), kIsoPattern);
  const auto microseconds = parse_microseconds(value.substr(point + 1));
  return moment && microseconds ? format_iso_datetime(*moment, *microseconds) : std::nullopt;
}

// False for a line that has none of the header's keys.
bool read_header_line(std::string_view line, Header& header, TopoGrid& grid) {
  const std::size_t comma = line.find(", ");
  // The digit test leaves table rows such as "3, 120, 1,25" to read_lines. An empty line has no
  // separator, so front() is not reached for it.
  if (comma == line.npos || is_ascii_digit(line.front())) return false;
  const std::string_view key = line.substr(0, comma);
  const std::string value = replace_all(trim(line.substr(comma + 2)), ",", ".");
  // Hands the value on unchanged and notes the key when there is none, so that reading continues
  // with the next line.
  const auto checked = [&](auto read) {
    if (!read) header.unreadable_keys.emplace_back(key);
    return read;
  };

  if (key == "Patient_Last_Name") {
    header.last_name = value;
  } else if (key == "Patient_First_Name") {
    header.first_name = value;
  } else if (key == "Exam_Site") {
    grid.eye = value;
  } else if (key == "Export_Date_Time") {
    if (auto date = checked(read_export_date(value))) grid.capture_date = std::move(date);
  } else if (key == "Ring_Total_Count") {
    grid.ring_number = checked(parse_number<std::uint64_t>(value));
  } else if (key == "Ring_Point_Per_Ring") {
    grid.meridian_number = checked(parse_number<std::uint64_t>(value));
  } else if (key == "K_Flat_Power") {
    grid.k_flat = convert_curvature(checked(parse_decimal(value)));
  } else if (key == "K_Steep_Power") {
    grid.k_steep = convert_curvature(checked(parse_decimal(value)));
  } else if (key == "K_Flat_Axis") {
    grid.k_axis = checked(parse_decimal(value));
  } else if (key == "K_Steep_Axis") {
    // The grid keeps the flat axis alone; this one is parsed just to report it when unreadable.
    checked(parse_decimal(value));
  } else {
    // The table's title also holds ", " and ends up here, so that read_lines can recognise it.
    return false;
  }
  return true;
}

// The comma is both the separator and the decimal mark: only the space after it tells them apart.
Row read_row(std::string_view line) {
  // For example "3, 120, 1,25, 0,101, 43,5" becomes "3. 120. 1.25. 0.101. 43.5", and cutting at ".
  // " gives 3, 120, 1.25, 0.101 and 43.5.
  std::string pointed(trim(line));
  std::ranges::replace(pointed, ',', '.');
  std::string_view rest = pointed;
  const auto next_cell = [&] {
    const std::string_view cell = rest.substr(0, rest.find(". "));
    // The last cell has no separator after it, so min keeps the cut within the text. Cells asked
    // for beyond the end are empty.
    rest.remove_prefix(std::min(cell.size() + 2, rest.size()));
    return cell;
  };
  // Braced initialisers run from left to right, and next_cell depends on it: another order of
  // fields would shift the columns.
  return {.ring = parse_number<std::uint64_t>(next_cell()),
          .meridian = parse_number<std::uint64_t>(next_cell()),
          .distance = parse_decimal(next_cell()),
          .elevation = parse_decimal(next_cell()),
          .power = parse_decimal(next_cell())};
}

// Reads the header into the grid, wherever its lines stand, and gives the rows of the power tables.
std::vector<Row> read_lines(std::string_view text, TopoGrid& grid) {
  Header header;
  std::vector<Row> rows;
  bool in_power_table = false;
  for (const std::string_view line : lf_lines(text)) {
    if (read_header_line(line, header, grid)) continue;
    if (line.starts_with(kPowerTableTitle)) {
      in_power_table = true;
    } else if (line.starts_with("#End_Table")) {
      in_power_table = false;
    } else if (in_power_table && !line.starts_with("Ring, Point, Radius")) {
      rows.push_back(read_row(line));
    }
  }
  grid.patient_name = join_names(header.first_name, header.last_name);
  if (!header.unreadable_keys.empty()) {
    grid.warnings.push_back(
        would_be_refused("Valeur(s) illisible(s) dans l'en-tête ({})", join(header.unreadable_keys, ", ")));
  }
  return rows;
}

// One more than the largest index of the column.
std::optional<std::uint64_t> count_from(const std::vector<Row>& rows,
                                        std::optional<std::uint64_t> Row::*column) {
  // An empty optional compares below any number: indexes 0, none and 21 give 22. Nothing when no
  // row has a readable index. The rows must not be empty, which check_atlas_export checks
  // beforehand.
  const auto largest = std::ranges::max(rows, {}, column).*column;
  return largest ? std::optional(*largest + 1) : std::nullopt;
}

// Needs the grid's counts to be settled. A row that lacks one of its five cells is dropped before
// add_point sees it, and a row that add_point rejects is counted apart, so each kind gives one
// warning with its total.
void place_points(const std::vector<Row>& rows, TopoGrid& grid) {
  std::size_t unreadable = 0;
  std::size_t outside = 0;
  grid.points.reserve(rows.size());
  for (const Row& row : rows) {
    if (!row.ring || !row.meridian || !row.distance || !row.elevation || !row.power) {
      ++unreadable;
    } else if (!add_point(grid, *row.ring, *row.meridian, measured_or_marker(row.distance), row.elevation,
                          row.power)) {
      ++outside;
    }
  }
  if (unreadable > 0) {
    grid.warnings.push_back(
        would_be_refused("{} ligne(s) illisible(s) dans la table de puissance", unreadable));
  }
  if (outside > 0) {
    grid.warnings.push_back(
        would_be_refused("{} point(s) hors du nombre d'anneaux ou de points annoncé", outside));
  }
}

}  // namespace

Result<TopoGrid> check_atlas_export(Files files) {
  const auto file = first_file_named(sorted_by_file_name(files), name_holds_any_case("csv"));
  if (!file) return fail("Aucun fichier CSV Atlas dans ce groupe");

  TopoGrid grid{.is_tangential = true};  // The power table holds the local (instantaneous) power.
  if (files.size() > 1) {
    grid.warnings.push_back(
        "Plusieurs fichiers pour cet examen : Orvane refuserait l'import (il attend un seul fichier CSV "
        "Atlas).");
  }
  ASSIGN_OR_RETURN(const std::string text, read_export_text(*file));
  const std::vector<Row> rows = read_lines(text, grid);
  if (rows.empty()) return fail("Table de puissance (Power Table) absente ou vide dans ce fichier Atlas");

  if (!grid.ring_number || !grid.meridian_number) {
    grid.warnings.push_back(would_be_refused("Nombre d'anneaux ou de points par anneau absent"));
    // A count that the header gave stands, even if the rows go past it.
    if (!grid.ring_number) grid.ring_number = count_from(rows, &Row::ring);
    if (!grid.meridian_number) grid.meridian_number = count_from(rows, &Row::meridian);
  }
  place_points(rows, grid);
  return grid;
}

}  // namespace veltra::formats
