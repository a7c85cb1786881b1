/*
 * Reads a text export whose two sections give distances and axial radii for 360 half-meridians,
 * one degree apart. The heights are not read but rebuilt from the radii, half-meridian by
 * half-meridian, and written out as points. The same profiles are kept, because the eccentricity
 * is fitted later on both halves of a full meridian. The central radii come from the raw rows
 * instead, and together they give the simulated keratometry.
 */
#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "formats/native.h"
#include "formats/native/geometry.h"
#include "formats/native/meridians.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

constexpr std::size_t kMeridians = 360;
constexpr std::size_t kHalfTurn = kMeridians / 2;

using Profiles = std::vector<std::vector<ProfilePoint>>;

// An empty or unreadable cell keeps its place.
Numbers comma_numbers_after_label(std::string_view line) {
  Numbers numbers;
  const auto cells = split(line, ',');
  // The first cell is the label of the line and would shift all the numbers if it were kept.
  for (const std::string_view cell : std::span(cells).subspan(1)) {
    numbers.push_back(parse_decimal(cell).value_or(kNoValue));
  }
  return numbers;
}

// A title, a header line, then a line for each meridian. The result is in mm.
Result<std::vector<Numbers>> read_section(LineSpan lines, std::string_view title, double steps_per_mm) {
  // The two lines skipped are the title and its header. A missing title and a section with too few
  // lines give the same failure.
  auto rows = read_number_lines(lines_from_title(lines, title), 2, kMeridians, comma_numbers_after_label);
  if (!rows) return fail("Section {} introuvable", title);
  for (Numbers& row : *rows) {
    // NaN stays NaN, so unreadable cells survive the change of unit. At 100000 steps per mm,
    // 125000 becomes 1.25.
    for (double& value : row) value /= steps_per_mm;
  }
  return *std::move(rows);
}

// The axial radius of the point nearest to 1.5 mm from the centre, within 0.25 mm.
std::optional<double> rexxam_zone_radius(const Numbers& distances, const Numbers& axial_radii) {
  std::optional<double> radius;
  double nearest = 0;
  for (std::size_t point = 0; point < distances.size(); ++point) {
    const double gap = std::abs(distances[point] - 1.5);
    // number_at gives NaN past the end of a shorter row and the comparison then fails, so the
    // direct read below stays in range. The strict < keeps the first of two points equally near.
    if (gap <= 0.25 && number_at(axial_radii, point) > 4 && (!radius || gap < nearest)) {
      radius = axial_radii[point];
      nearest = gap;
    }
  }
  return radius;
}

std::optional<double> rexxam_conic_eccentricity(const Profiles& profiles, std::size_t meridian) {
  ConicFit fit;
  // Both halves enter one fit. A height depends on the squared distance, so the sign of the side
  // does not matter. The meridian must be below kHalfTurn.
  for (const std::size_t half : {meridian, meridian + kHalfTurn}) {
    for (const ProfilePoint& point : profiles[half]) fit.add(point.distance, point.height);
  }
  return fit.eccentricity();
}

}  // namespace

Result<PivotTopography> read_rexxam_export(const fs::path& file) {
  const auto text = read_text_without_mark(file, ",");
  if (!text) return unreadable_export("Rexxam", text.error());
  const Lines lines = split_lines(*text);
  ASSIGN_OR_RETURN(const auto distances, read_section(lines, "Radius", 100'000));
  ASSIGN_OR_RETURN(const auto axial_radii, read_section(lines, "Axial", 1000));

  PivotWriter writer;
  Profiles profiles(kMeridians);
  std::size_t rings = 0;
  for (std::size_t meridian = 0; meridian < kMeridians; ++meridian) {
    profiles[meridian] = rebuild_profile(distances[meridian], axial_radii[meridian]);
    write_profile(writer, profiles[meridian], meridian, kMeridians);
    // Profiles differ in length once pairs are refused, so the longest gives the number of rings.
    rings = std::max(rings, profiles[meridian].size());
  }
  // The points have to be counted before finish, which consumes the writer.
  if (writer.count() < kTextMinimumPoints) return fail("Trop peu de points valides dans l'export Rexxam");

  const auto central_radius = [&](std::size_t meridian) {
    const auto half = rexxam_zone_radius(distances[meridian], axial_radii[meridian]);
    const auto opposite =
        rexxam_zone_radius(distances[meridian + kHalfTurn], axial_radii[meridian + kHalfTurn]);
    // Both halves must have a radius near 1.5 mm, or the meridian takes no part: 7.8 and 8.0 give
    // 7.9, while 7.8 alone gives nothing.
    return half && opposite ? std::optional((*half + *opposite) / 2) : std::nullopt;
  };
  const auto eccentricity = [&](std::size_t meridian) {
    return rexxam_conic_eccentricity(profiles, meridian);
  };
  PivotTopography pivot = std::move(writer).finish(rings, kMeridians);
  // The two functions refer to local rows and profiles, so they must be called before this reader
  // returns, as happens here.
  set_simulated_keratometry(pivot, {.count = kHalfTurn,
                                    .half_meridians = kMeridians,
                                    .central_radius = central_radius,
                                    .eccentricity = eccentricity});
  return pivot;
}

}  // namespace veltra::formats
