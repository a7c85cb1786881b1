/*
 * Reads a Visionix text export into a topography. The Radii section gives one distance per ring,
 * and that number of rings sets how many rows are asked of the curvature and elevation sections.
 * Points are written from these three tables, then the header supplies the keratometry and the
 * diameters. Missing sections or too few points fail the read, while a missing keratometry value
 * merely stays unset.
 */
#include <algorithm>

#include "base/text.h"
#include "formats/native.h"
#include "formats/native/meridians.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

// This elevation and lower ones mark a point that was not measured.
constexpr double kNoElevation = -999;

// A row for each ring, and in it a value for each meridian. All in mm.
struct Maps {
  // One distance for the whole ring, whatever the meridian.
  Numbers distances;
  std::vector<Numbers> sagittal_radii;
  std::vector<Numbers> elevations;
};

// An empty or unreadable cell is skipped, so the numbers after it move down.
Numbers semicolon_numbers(std::string_view line) {
  Numbers numbers;
  for (const std::string_view cell : split(line, ';')) {
    if (const auto number = parse_decimal(cell)) numbers.push_back(*number);
  }
  return numbers;
}

// The title is the first line that begins with the word, leading blanks aside. When there is none,
// the range handed on is empty.
Result<std::vector<Numbers>> visionix_section_rows(LineSpan lines, std::string_view word, std::size_t count) {
  const auto title =
      std::ranges::find_if(lines, [&](std::string_view line) { return trim_start(line).starts_with(word); });
  auto rows = read_number_lines({title, lines.end()}, 1, count, semicolon_numbers);
  if (!rows) return fail("Section {} introuvable", word);
  return *std::move(rows);
}

// The first readable one of the header.
std::optional<double> visionix_key_value(LineSpan lines, std::string_view key) {
  constexpr std::size_t kHeaderLines = 40;
  for (const std::string_view line : lines.first(std::min(lines.size(), kHeaderLines))) {
    if (!value_of_key(line, key, ';')) continue;
    // A line that has the key but no readable number does not end the search.
    if (const auto number = parse_decimal(*second_field(line, ";"))) return number;
  }
  return std::nullopt;
}

Result<Maps> read_maps(LineSpan lines) {
  ASSIGN_OR_RETURN(const auto radii, visionix_section_rows(lines, "Radii", 1));
  Maps maps{.distances = radii.front()};
  const std::size_t rings = maps.distances.size();
  if (rings < 5) return fail("Section Radii invalide");
  ASSIGN_OR_RETURN(maps.sagittal_radii, visionix_section_rows(lines, "SagittalAnterior", rings));
  // The points are later written by indexing both tables with each ring of the distances, so
  // neither may have fewer rows than that.
  ASSIGN_OR_RETURN(maps.elevations, visionix_section_rows(lines, "ElevationAnterior", rings));
  return maps;
}

PivotTopography write_points(const Maps& maps, std::size_t meridians) {
  PivotWriter writer;
  for (std::size_t meridian = 0; meridian < meridians; ++meridian) {
    for (std::size_t ring = 0; ring < maps.distances.size(); ++ring) {
      const Numbers& elevations = maps.elevations[ring];
      // Rows may differ in length: a short one simply lacks its last meridians. Elevation decides
      // whether the point exists at all.
      if (maps.distances[ring] <= 0 || meridian >= elevations.size() ||
          elevations[meridian] <= kNoElevation) {
        continue;
      }
      const double radius = number_at(maps.sagittal_radii[ring], meridian);
      // A radius that is missing or not positive drops the curvature alone. The ring index is not
      // given, so these objects carry no "r" key.
      writer.add({.distance = maps.distances[ring],
                  .curvature = radius > 0 ? std::optional(convert_curvature(radius)) : std::nullopt,
                  .elevation = elevations[meridian],
                  .meridian = meridian,
                  .angle = meridian_angle(meridian, meridians)});
    }
  }
  return std::move(writer).finish(maps.distances.size(), meridians);
}

}  // namespace

Result<PivotTopography> read_visionix_export(const fs::path& file) {
  const auto text = read_text_without_mark(file, ";");
  if (!text) return unreadable_export("Visionix", text.error());
  const Lines lines = split_lines(*text);

  ASSIGN_OR_RETURN(const Maps maps, read_maps(lines));
  // The longest elevation row sets the angular step. If it has 256 values, meridian 64 lies at a
  // quarter turn, even on rings with shorter rows.
  const std::size_t meridians = std::ranges::max_element(maps.elevations, {}, &Numbers::size)->size();
  if (meridians < 8) return fail("Matrices Visionix invalides (moins de 8 méridiens)");
  // Bounds the size of the grid before the points are built.
  RETURN_IF_ERROR(check_grid_size(maps.distances.size(), meridians));

  PivotTopography pivot = write_points(maps, meridians);
  if (pivot.point_count < kTextMinimumPoints)
    return fail("Trop peu de points valides dans l'export Visionix");
  pivot.k_flat = visionix_key_value(lines, "SimKKf");
  pivot.k_steep = visionix_key_value(lines, "SimKKs");
  pivot.k_axis = visionix_key_value(lines, "SimKAxf");
  pivot.hvid = diameter_of(visionix_key_value(lines, "LimbusR"));
  pivot.pupil_diameter = diameter_of(visionix_key_value(lines, "PupilR"));
  return pivot;
}

}  // namespace veltra::formats
