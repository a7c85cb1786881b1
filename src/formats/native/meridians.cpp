/*
 * Holds the steps between the lines of a text export and a finished topography. Readers cut out a
 * titled block of numbers, rebuild each half-meridian into a height profile, write its points, and
 * then simulate the keratometry from the central radii. Absent data travels as NaN inside rows and
 * as an empty optional elsewhere, so a reader can tell a gap from a zero.
 */
#include "formats/native/meridians.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/native/geometry.h"

namespace veltra::formats {

double number_at(const Numbers& numbers, std::size_t position) {
  return position < numbers.size() ? numbers[position] : kNoValue;
}

LineSpan lines_from_title(LineSpan lines, std::string_view title) {
  return {std::ranges::find(lines, title, trim), lines.end()};
}

std::optional<std::vector<Numbers>> read_number_lines(LineSpan lines, std::size_t skipped, std::size_t count,
                                                      Numbers (*read_line)(std::string_view)) {
  // A title that was not found gives an empty span, so it ends here too and callers need no check
  // of their own.
  if (lines.size() < skipped + count) return std::nullopt;
  std::vector<Numbers> rows(count);
  std::ranges::transform(lines.subspan(skipped, count), rows.begin(), read_line);
  return rows;
}

std::optional<std::string_view> value_of_key(std::string_view line, std::string_view key, char separator) {
  line = trim(line);
  // The separator must follow the key at once, so K1 does not match a line that begins with K10 or
  // with "K1 =".
  if (!line.starts_with(key) || !line.substr(key.size()).starts_with(separator)) return std::nullopt;
  return line.substr(key.size() + 1);
}

std::optional<double> diameter_of(std::optional<double> radius) {
  // Doubled before it is rounded: 5.915 gives 11.83.
  return radius ? std::optional(round_to(2 * *radius, 2)) : std::nullopt;
}

std::vector<ProfilePoint> rebuild_profile(const Numbers& distances, const Numbers& axial_radii) {
  HeightProfile heights(HeightProfile::Start::OnSphere);
  std::vector<ProfilePoint> profile;
  // Rows of unequal length are paired up to the end of the shorter one.
  for (std::size_t point = 0; point < std::min(distances.size(), axial_radii.size()); ++point) {
    const double distance = distances[point];
    const double radius = axial_radii[point];
    // NaN fails these comparisons, so unreadable cells drop out here. The bounds also meet the
    // precondition of advance. A pair left out does not end the profile: the next trapezoid spans
    // the gap from the last point kept.
    if (distance > 0 && distance < radius && is_corneal_radius(radius)) {
      profile.push_back({distance, radius, heights.advance(distance, radius)});
    }
  }
  return profile;
}

void write_profile(PivotWriter& writer, std::span<const ProfilePoint> profile, std::size_t meridian,
                   std::size_t meridian_number) {
  for (const ProfilePoint& point : profile) {
    writer.add({.distance = point.distance,
                .curvature = convert_curvature(point.axial_radius),
                .elevation = point.height,
                .meridian = meridian,
                .angle = meridian_angle(meridian, meridian_number)});
  }
}

void set_simulated_keratometry(PivotTopography& pivot, const FullMeridians& meridians) {
  std::vector<std::optional<double>> radii;
  for (std::size_t meridian = 0; meridian < meridians.count; ++meridian) {
    radii.push_back(meridians.central_radius(meridian));
  }
  // An empty optional compares less than any radius, so the result is empty only when all are.
  // There must be at least one meridian, as the position found is read at once. Among equals the
  // first wins.
  const auto flat = static_cast<std::size_t>(std::ranges::max_element(radii) - radii.begin());
  if (!radii[flat]) return;
  // Half the count is a quarter turn, since the count spans half a turn: of 180 meridians, flat
  // 150 gives steep (150 + 90) % 180 = 60.
  const std::size_t steep = (flat + meridians.count / 2) % meridians.count;

  pivot.k_flat = round_to(*radii[flat], 4);
  // The steep radius may be missing while the flat one and the axis are still reported.
  if (radii[steep]) pivot.k_steep = round_to(*radii[steep], 4);
  // The product first: a rounded step between meridians can put an axis of x.5 degrees just below it.
  pivot.k_axis = std::round(
      normalise_axis(static_cast<double>(flat) * 360 / static_cast<double>(meridians.half_meridians)));
  pivot.eccentricity = meridians.eccentricity(flat);
  pivot.steep_eccentricity = meridians.eccentricity(steep);
}

}  // namespace veltra::formats
