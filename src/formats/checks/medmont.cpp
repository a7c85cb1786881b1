/*
 * Builds a topography from three tables of numbers, where a row is a meridian and a column is a
 * ring. check_medmont_export chooses a file for each table, loads the rows, takes the patient, eye
 * and date from the name of the .tgl file, sizes the grid, then places a point in each cell. Rows
 * must be loaded before the grid is sized, and the grid sized before points are placed or
 * meridians compared. Most departures from the expected layout become warnings, but without a row
 * of distances the check fails.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/refusal.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

constexpr std::size_t kExpectedMeridians = 300;
constexpr std::size_t kExpectedRings = 32;

// One of the three files of an exam: a row for each meridian, a number for each ring.
struct Table {
  std::string_view word;
  OptionalFile file;
  std::vector<std::vector<double>> rows;

  // Zero past the last row, so at() can be asked for any meridian and ring and answers with no
  // value outside the table.
  std::size_t row_length(std::size_t meridian) const {
    return meridian < rows.size() ? rows[meridian].size() : 0;
  }

  std::optional<double> at(std::size_t meridian, std::size_t ring) const {
    return ring < row_length(meridian) ? std::optional(rows[meridian][ring]) : std::nullopt;
  }
};

// Tangential radii, distances and heights.
using Tables = std::array<Table, 3>;

Tables choose_files(Files sorted) {
  const auto slots = fill_slots(sorted, {name_holds("tgl"), name_holds("dst"), name_holds("hgt")});
  Tables tables{{{"tgl", slots[0]}, {"dst", slots[1]}, {"hgt", slots[2]}}};
  for (Table& table : tables) {
    // The extension is tried only for a table that the search by name left without a file.
    if (!table.file) table.file = first_file_with_extension(sorted, table.word);
  }
  return tables;
}

// As the platform reads a line: numbers with a single space between them.
std::optional<std::vector<double>> read_strict_row(std::string_view line) {
  std::vector<double> row;
  for (const std::string_view piece : split(line, ' ')) {
    const auto number = parse_decimal(piece);
    if (!number) return std::nullopt;
    row.push_back(*number);
  }
  return row;
}

Result<> append_rows(const fs::path& file, Table& table, Warnings& warnings) {
  ASSIGN_OR_RETURN(const std::string text, read_export_text(file, kWordSeparators));
  std::size_t unreadable = 0;
  for (const std::string_view line : split_lines(text)) {
    if (auto row = read_strict_row(trim(line))) {
      table.rows.push_back(*std::move(row));
      continue;
    }
    // The line is read again with looser rules, so that it can still be displayed. A bad word
    // takes kNoValue instead of being dropped, which keeps later rings in place: in "7.80 abc
    // 7.90", 7.90 stays at ring 2.
    ++unreadable;
    std::vector<double> row;
    for (const std::string_view word : split_words(line))
      row.push_back(parse_decimal(word).value_or(kNoValue));
    // A line without words adds no row, as an empty one would shift the meridians after it.
    if (!row.empty()) table.rows.push_back(std::move(row));
  }
  if (unreadable > 0)
    warnings.push_back(refused_because("{} ligne(s) illisible(s) dans {}", unreadable, file_name(file)));
  return {};
}

// The platform picks a file by its name, but files its rows by its extension.
Result<> read_tables(Tables& tables, Warnings& warnings) {
  for (Table& table : tables) {
    if (!table.file) {
      warnings.push_back(refused_because("fichier .{} manquant", table.word));
      continue;
    }
    // A file chosen for "tgl" but named "tgl_1.dst" fills the dst table, so rows may land in
    // another table than the one that holds the file. An extension that matches no table leaves
    // them with the table that chose the file.
    const auto by_extension = std::ranges::find(tables, file_extension(*table.file), &Table::word);
    if (by_extension == tables.end()) {
      warnings.push_back(
          refused_because("extension inattendue pour {} (.{} attendu)", file_name(*table.file), table.word));
    }
    RETURN_IF_ERROR(append_rows(*table.file, by_extension == tables.end() ? table : *by_extension, warnings));
  }
  return {};
}

void read_identity(const fs::path& tgl_file, TopoGrid& grid) {
  const std::string stem = to_utf8(tgl_file.stem());
  const auto all_parts = split(stem, '_');
  if (all_parts.size() < 5) {
    grid.warnings.push_back(
        refused_because("le nom du fichier .tgl doit suivre le modèle NOM_PRÉNOM_Right_AAAA-MM-JJ_HH-MM-SS"));
    return;
  }
  // Counting from the end allows extra parts in front: "scan_NOM_PRÉNOM_Left_2019-03-12_10-20-30"
  // still gives OS and the time 10:20:30. A side other than Right or Left leaves the eye as it
  // was.
  const auto parts = std::span(all_parts).last(5);
  grid.patient_name = join_names(parts[0], parts[1]);
  if (parts[2] == "Right") grid.eye = "OD";
  if (parts[2] == "Left") grid.eye = "OS";
  grid.capture_date =
      to_iso_datetime(fmt::format("{} {}", parts[3], replace_all(parts[4], "-", ":")), "%Y-%m-%d %H:%M:%S");
  if (!grid.capture_date) {
    grid.warnings.push_back(
        refused_because("date illisible dans le nom du fichier .tgl (« {}_{} »)", parts[3], parts[4]));
  }
}

Result<> size_grid_for(const Tables& tables, TopoGrid& grid) {
  std::size_t meridians = 0;
  // Rings start at the expected count, so shorter rows are padded up to 32, while meridians follow
  // the longest table. Tables of 300, 300 and 298 rows, one row having 33 numbers, ask for 33
  // rings and 300 meridians, with two warnings.
  std::size_t rings = kExpectedRings;
  for (const Table& table : tables) {
    if (table.file && table.rows.size() != kExpectedMeridians) {
      grid.warnings.push_back(refused_because("{} méridiens attendus, {} dans le fichier .{}",
                                              kExpectedMeridians, table.rows.size(), table.word));
    }
    meridians = std::max(meridians, table.rows.size());
    for (const auto& row : table.rows) rings = std::max(rings, row.size());
  }
  if (rings > kExpectedRings) {
    grid.warnings.push_back(
        refused_because("{} anneaux sur un méridien, {} au maximum", rings, kExpectedRings));
  }
  return size_grid(grid, rings, meridians);
}

// Short meridians are padded with points that have no value.
Result<> place_points(const Tables& tables, TopoGrid& grid) {
  const auto& [tgl, dst, hgt] = tables;
  for (std::size_t meridian = 0; meridian < *grid.meridian_number; ++meridian) {
    for (std::size_t ring = 0; ring < *grid.ring_number; ++ring) {
      const auto written = dst.at(meridian, ring);
      // The centre ring keeps its distance as written and gets kNotMeasured only when it has none;
      // the other rings go through measured_or_marker.
      const double distance = ring == 0 ? written.value_or(kNotMeasured) : measured_or_marker(written);
      // Heights lose their sign, so -0.12 is placed as 0.12. A missing height or radius is passed
      // on as 0.
      RETURN_IF_ERROR(add_point(grid, ring, meridian, distance, std::abs(hgt.at(meridian, ring).value_or(0)),
                                convert_curvature(tgl.at(meridian, ring).value_or(0))));
    }
  }
  return {};
}

void warn_of_uneven_meridians(const Tables& tables, TopoGrid& grid) {
  // The dereference needs at least one table with a file, which check_medmont_export has made sure
  // of. The first such table sets the length that the others are compared with.
  const Table& reference = *std::ranges::find_if(tables, &OptionalFile::has_value, &Table::file);
  std::size_t uneven = 0;
  for (std::size_t meridian = 0; meridian < *grid.meridian_number; ++meridian) {
    // Adds one at most for each meridian: lengths of 32, 31 and 30 count as one uneven meridian.
    uneven += std::ranges::any_of(tables, [&](const Table& table) {
      return table.file && table.row_length(meridian) != reference.row_length(meridian);
    });
  }
  if (uneven == 0) return;
  grid.warnings.push_back(refused_because(
      "{} méridien(s) n'ont pas le même nombre d'anneaux dans les fichiers .tgl, .dst et .hgt", uneven));
}

}  // namespace

Result<TopoGrid> check_medmont_export(Files files) {
  Tables tables = choose_files(sorted_by_file_name(files));
  // These names refer to the tables themselves, not to copies, so they see the rows that
  // read_tables adds later.
  const auto& [tgl, dst, hgt] = tables;
  if (!tgl.file && !dst.file && !hgt.file)
    return fail("Aucun fichier .tgl, .dst ou .hgt Medmont dans ce groupe");

  TopoGrid grid{.is_tangential = true};  // The .tgl holds tangential radii.
  RETURN_IF_ERROR(read_tables(tables, grid.warnings));
  // Tests the rows and not the file, since the distances may have come from a file chosen for
  // another table.
  if (dst.rows.empty()) {
    return fail("Fichier .dst (distances au centre) manquant ou vide : topographie non affichable");
  }
  if (tgl.file) read_identity(*tgl.file, grid);
  RETURN_IF_ERROR(size_grid_for(tables, grid));
  RETURN_IF_ERROR(place_points(tables, grid));
  warn_of_uneven_meridians(tables, grid);
  return grid;
}

}  // namespace veltra::formats
