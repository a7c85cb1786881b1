/*
 * Reads the comma tables shared by the TMS-4 and TMS-5 checks and turns them into grid points.
 * Loading settles which tables are there, takes the dimensions from one of them and warns of gaps;
 * the caller then settles the curvature unit and hands both to the placing step. Cells stay
 * optional throughout, so uneven tables still give the points they can.
 */
#include "formats/checks/tms_tables.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace veltra::formats {
namespace {

Result<NumberTable> read_number_table(const fs::path& file) {
  ASSIGN_OR_RETURN(const std::string text, read_export_text(file, ","));
  NumberTable table;
  for (const std::string_view line : split_lines(text)) {
    const auto fields = split_fields(line, ',');
    // Each line gives a row and each field a cell, empty where the text is no number. Nothing is
    // dropped, so positions still tell the meridian and ring.
    std::ranges::transform(fields, table.emplace_back(fields.size()).begin(), parse_decimal);
  }
  return table;
}

bool is_complete(const NumberTable& table, const TmsTables& tables, RowLength row_length) {
  for (std::size_t index = 0; index < table.size(); ++index) {
    const auto& row = table[index];
    // With two columns, a row of three cells passes AtLeast but not Exact. AtLeast also lets rows
    // past row_count have another length, though their cells must still be numbers.
    const bool fits = row_length == RowLength::Exact
                          ? row.size() == tables.column_count
                          : index >= tables.row_count || row.size() >= tables.column_count;
    if (!fits || !std::ranges::all_of(row, &std::optional<double>::has_value)) return false;
  }
  return table.size() >= tables.row_count;
}

// Reads hit and roc without a test, so call it only when both are loaded.
bool tms_tables_consistent(const TmsTables& tables, RowLength row_length) {
  return is_complete(tables.rad, tables, row_length) && is_complete(*tables.hit, tables, row_length) &&
         is_complete(*tables.roc, tables, row_length);
}

// The tables' signs mean nothing.
std::optional<double> magnitude_at(const NumberTable& table, std::size_t meridian, std::size_t ring) {
  // The tables may differ in size, so each position is checked against the table at hand.
  if (meridian >= table.size() || ring >= table[meridian].size() || !table[meridian][ring])
    return std::nullopt;
  return std::abs(*table[meridian][ring]);
}

// Needs at least one value, and takes a copy because nth_element reorders it.
double median(std::vector<double> values) {
  // A plain < is no valid ordering for the algorithms once a NaN is among the values.
  const auto precedes = [](double a, double b) { return std::strong_order(a, b) < 0; };  // NaN included.
  const auto middle = values.begin() + std::ssize(values) / 2;
  std::ranges::nth_element(values, middle, precedes);
  if (values.size() % 2 == 1) return *middle;
  // Everything before middle is now no greater than it, so the largest there is the other central
  // value: -7.5, 0, 9, 6.75 gives (0 + 6.75) / 2 = 3.375.
  return (*std::max_element(values.begin(), middle, precedes) + *middle) / 2;
}

}  // namespace

Result<TmsTables> load_tms_tables(const OptionalFile& hit, const OptionalFile& rad, const OptionalFile& roc,
                                  RowLength row_length, Warnings& warnings) {
  if (!rad && (hit || roc))
    return fail("Fichier RAD (distances au centre) absent : points impossibles à placer");
  if (!rad) return fail("Fichiers HIT, RAD et ROC absents : aucune topographie dans ce groupe");
  // Past this point RAD is present with at least one other table.
  if (!hit && !roc) return fail("Fichiers HIT et ROC absents : aucune donnée à afficher");

  TmsTables tables{.rad_name = file_name(*rad)};
  ASSIGN_OR_RETURN(tables.rad, read_number_table(*rad));
  if (hit) {
    ASSIGN_OR_RETURN(tables.hit, read_number_table(*hit));
  }
  if (roc) {
    ASSIGN_OR_RETURN(tables.roc, read_number_table(*roc));
  }
  // The heights set the dimensions when present, and the first row alone sets the column count.
  const NumberTable& reference = hit ? *tables.hit : tables.rad;
  tables.row_count = reference.size();
  tables.column_count = reference.empty() ? 0 : reference.front().size();

  if (!hit || !roc) {
    warnings.push_back(fmt::format("Fichier {} absent : Orvane refusera l'import.",
                                   hit ? "ROC (courbure)" : "HIT (élévation)"));
  } else if (!tms_tables_consistent(tables, row_length)) {
    warnings.push_back(
        "Tables HIT / RAD / ROC incomplètes ou de tailles différentes : Orvane refusera l'import.");
  }
  return tables;
}

CurvatureUnit guess_curvature_unit(const TmsTables& tables) {
  if (!tables.roc) return CurvatureUnit::Dioptres;
  std::vector<double> curvatures;
  for (const auto& row : *tables.roc) {
    for (const std::optional<double>& cell : row) {
      if (cell) curvatures.push_back(*cell);
    }
  }
  // The sign is dropped after the median is taken. 3.375 is outside 20 to 60 and means
  // millimetres; -43 would mean dioptres.
  return curvatures.empty() || looks_like_dioptres(std::abs(median(std::move(curvatures))))
             ? CurvatureUnit::Dioptres
             : CurvatureUnit::Millimetres;
}

Result<> place_tms_points(const TmsTables& tables, CurvatureUnit unit, TopoGrid& grid) {
  RETURN_IF_ERROR(size_grid(grid, tables.column_count, tables.row_count));
  for (std::size_t ring = 0; ring < tables.column_count; ++ring) {
    for (std::size_t meridian = 0; meridian < tables.row_count; ++meridian) {
      // A place without a distance is skipped, while a missing height or curvature still leaves a
      // point.
      const auto distance = magnitude_at(tables.rad, meridian, ring);
      if (!distance) continue;
      const auto elevation = tables.hit ? magnitude_at(*tables.hit, meridian, ring) : std::nullopt;
      auto curvature = tables.roc ? magnitude_at(*tables.roc, meridian, ring) : std::nullopt;
      if (curvature && unit == CurvatureUnit::Millimetres) curvature = convert_curvature(*curvature);
      RETURN_IF_ERROR(add_point(grid, ring, meridian, *distance, elevation, curvature));
    }
  }
  if (grid.points.empty()) return fail("Tables HIT / RAD / ROC vides");
  return {};
}

}  // namespace veltra::formats
