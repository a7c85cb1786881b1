/*
 * Converts a CASIA2 export into a pivot topography. The text is read within its limits and cut
 * into lines, the header gives the number of meridian lines and of points, and the three sections
 * are then joined line by line into half-meridians. Every second point goes to the pivot, and the
 * simulated keratometry is computed from all the points kept in memory, by pairing each
 * half-meridian with the one half a turn away.
 */
#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/native.h"
#include "formats/native/geometry.h"
#include "formats/native/meridians.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

// One half-meridian, from the same line of each section.
struct Meridian {
  Numbers distances;    // mm
  Numbers axial_radii;  // mm
  Numbers heights;      // µm

  double height_mm(std::size_t point) const { return number_at(heights, point) / 1000; }
};

// Only the first line of the key counts, even when it is unreadable.
std::uint64_t header_count(LineSpan lines, std::string_view key, std::uint64_t fallback) {
  for (const std::string_view line : lines) {
    if (const auto value = value_of_key(line, key, ',')) {
      return parse_number<std::uint64_t>(trim(*value)).value_or(fallback);
    }
  }
  return fallback;
}

// An empty cell is skipped, and an unreadable one keeps its place.
Numbers casia2_values(std::string_view line) {
  Numbers values;
  for (const std::string_view cell : split(line, ',')) {
    const auto value = parse_decimal(cell);
    // An index must mean the same point in all three sections. Dropping an unreadable cell would
    // pair the later distances of the line with the radius and height of their neighbours.
    if (value || !trim(cell).empty()) values.push_back(value.value_or(kNoValue));
  }
  return values;
}

Result<std::vector<Numbers>> find_casia2_section(LineSpan lines, std::string_view title, std::size_t count) {
  constexpr std::size_t kHeadLines = 8;
  const LineSpan section = lines_from_title(lines, title);
  const LineSpan data = lines_from_title(section, "Data");
  auto rows = read_number_lines(data, 1, count, casia2_values);
  // The difference between the sizes is the distance from the title to its "Data" line. As a
  // section has at least 8 rows, a "Data" line that belongs to the next section lies too far down
  // to be taken for this one's.
  if (!rows || section.size() - data.size() >= kHeadLines) return fail("Section {} introuvable", title);
  return *std::move(rows);
}

Result<std::vector<Meridian>> read_meridians(LineSpan lines, std::size_t count) {
  ASSIGN_OR_RETURN(auto distances, find_casia2_section(lines, "[Radius]", count));
  ASSIGN_OR_RETURN(auto axial_radii, find_casia2_section(lines, "[Axial Keratometric]", count));
  ASSIGN_OR_RETURN(auto heights, find_casia2_section(lines, "[Height Anterior]", count));
  std::vector<Meridian> meridians;
  for (std::size_t line = 0; line < count; ++line) {
    // Line n of each section describes the same half-meridian, so this indexing needs `count` rows
    // from each of the three.
    meridians.push_back({std::move(distances[line]), std::move(axial_radii[line]), std::move(heights[line])});
  }
  return meridians;
}

// Every second point of each line.
PivotTopography write_points(const std::vector<Meridian>& meridians, std::size_t points_per_line) {
  PivotWriter writer;
  for (std::size_t index = 0; index < meridians.size(); ++index) {
    const Meridian& meridian = meridians[index];
    for (std::size_t point = 0; point < std::min(meridian.distances.size(), points_per_line); point += 2) {
      const double distance = meridian.distances[point];
      const double radius = number_at(meridian.axial_radii, point);
      // Written as a negation so that a NaN distance, which fails both comparisons, is skipped
      // too. The centre goes as well, its distance being 0. A point with a height but no plausible
      // radius is kept, without curvature.
      if (!(distance > 0 && distance <= 6 && std::isfinite(meridian.height_mm(point)))) continue;
      writer.add(
          {.distance = distance,
           .curvature = is_corneal_radius(radius) ? std::optional(convert_curvature(radius)) : std::nullopt,
           .elevation = meridian.height_mm(point),
           .meridian = index,
           .angle = meridian_angle(index, meridians.size())});
    }
  }
  return std::move(writer).finish(points_per_line / 2, meridians.size());
}

// The axial radius at 1.5 mm from the centre, or NaN.
double zone_radius(const Meridian& meridian) {
  // Takes the first point within the tolerance, not the nearest: with a step of 0.003 mm that is
  // 1.491 mm, since 1.488 is still 0.012 away.
  const auto point = std::ranges::find_if(meridian.distances,
                                          [](double distance) { return std::abs(distance - 1.5) < 0.011; });
  if (point == meridian.distances.end()) return kNoValue;
  return number_at(meridian.axial_radii, static_cast<std::size_t>(point - meridian.distances.begin()));
}

std::optional<double> casia2_central_radius(const Meridian& half, const Meridian& opposite) {
  // A NaN from either half makes the mean NaN, so a radius is given only when both halves have
  // one.
  const double radius = (zone_radius(half) + zone_radius(opposite)) * 0.5;
  return std::isfinite(radius) ? std::optional(radius) : std::nullopt;
}

std::optional<double> casia2_meridian_eccentricity(const Meridian& half, const Meridian& opposite) {
  // Both halves feed a single fit, which thus describes the whole meridian and not one side of it.
  ConicFit fit;
  for (const Meridian* meridian : {&half, &opposite}) {
    for (std::size_t point = 0; point < meridian->distances.size(); ++point) {
      fit.add_if_central(meridian->distances[point], meridian->height_mm(point));
    }
  }
  return fit.eccentricity();
}

struct Casia2Export {
  std::uint64_t count;  // Of meridian lines.
  std::uint64_t points_per_line;
  std::vector<Meridian> meridians;
};

// The text goes once its numbers are read, so that the largest export is held only once at a time.
Result<Casia2Export> read_casia2_file(const fs::path& file) {
  const auto text = read_text_without_mark(file, ",", kCasia2Limits);
  if (!text) return unreadable_export("Casia 2", text.error());
  const Lines lines = split_lines(*text);

  const std::uint64_t count = header_count(lines, "Column Size (Y)", 32);
  // Checked before any section is read, since the count decides how many rows are taken and
  // stored. A header without the key, or with an unreadable number, passes with the fallback of
  // 32.
  if (count < 8 || count > 1024) return fail("Nombre de méridiens Casia 2 invalide");
  const std::uint64_t points_per_line = header_count(lines, "Row Size (X)", 400);
  if (points_per_line < 1 || points_per_line > 2000) return fail("Nombre de points radiaux Casia 2 invalide");
  ASSIGN_OR_RETURN(auto meridians, read_meridians(lines, count));
  return Casia2Export{count, points_per_line, std::move(meridians)};
}

}  // namespace

Result<PivotTopography> read_casia2_export(const fs::path& file) {
  ASSIGN_OR_RETURN(const Casia2Export exported, read_casia2_file(file));
  const auto& [count, points_per_line, meridians] = exported;
  PivotTopography pivot = write_points(meridians, points_per_line);
  if (pivot.point_count < kTextMinimumPoints) return fail("Trop peu de points valides dans l'export Casia 2");

  // With 32 lines, half-meridian 3 is paired with 19. Measuring only the first 16 keeps index +
  // half_turn inside the list.
  const std::size_t half_turn = count / 2;
  const auto on_both_halves = [&](auto measure) {
    return
        [&, measure](std::size_t index) { return measure(meridians[index], meridians[index + half_turn]); };
  };
  set_simulated_keratometry(pivot, {.count = half_turn,
                                    .half_meridians = count,
                                    .central_radius = on_both_halves(casia2_central_radius),
                                    .eccentricity = on_both_halves(casia2_meridian_eccentricity)});
  return pivot;
}

}  // namespace veltra::formats
