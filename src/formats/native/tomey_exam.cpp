/*
 * Reads distances, axial powers and heights as rings from an indexed container, and takes the
 * keratometry from a record in the same file. The stored heights are kept only if the slopes they
 * imply match the powers; otherwise they are integrated anew from the powers. Distances and powers
 * are therefore indispensable, while heights may be missing. The container is checked first, then
 * the record is read, because its ring count limits how much of each table is loaded.
 */
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numbers.h"
#include "formats/limits.h"
#include "formats/native.h"
#include "formats/native/exam_container.h"
#include "formats/native/geometry.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::tomey_exam"};

bool is_distance(double value) {
  // NaN already fails the first comparison, and isfinite is there for infinity.
  return value > 0 && std::isfinite(value);
}

bool is_axial_power(double value) {
  return value >= 20 && value < 80;
}

std::size_t ring_limit(const ExamRow& information) {
  // An absent count is taken as 31. A count of 0 becomes 1 and one of 500 becomes 64. Saturating
  // first keeps a number that size_t cannot hold from an undefined conversion.
  const double announced = exam_number(information, "RINGCOUNT").value_or(31);
  return std::clamp<std::size_t>(saturate<std::size_t>(announced), 1, 64);
}

// How far the axial power that the slope of the heights implies is from the stored one, in dioptres.
std::optional<double> power_gap(const TomeyRings& rings, std::size_t ring, std::size_t meridian) {
  // Compares over the neighbours on both sides, so the ring must be neither the first nor the last
  // one.
  const double inner = rings.distances[ring - 1][meridian];
  const double distance = rings.distances[ring][meridian];
  const double outer = rings.distances[ring + 1][meridian];
  const double rise = rings.heights[ring + 1][meridian] - rings.heights[ring - 1][meridian];
  const double power = rings.powers[ring][meridian];
  if (!is_distance(inner) || !is_distance(distance) || !is_distance(outer) || outer <= inner ||
      !std::isfinite(rise) || rise <= 0 || !is_axial_power(power)) {
    return std::nullopt;
  }
  const double tilt = std::atan(rise / (outer - inner));
  // The normal at this point meets the axis at distance / sin(tilt), which is the axial radius. On
  // a sphere of 7.5 mm, a distance of 3 mm has a sine of 0.4, and 3 / 0.4 = 7.5 again, or 45
  // dioptres.
  return std::abs(kKeratometricFactor / (distance / std::sin(tilt)) - power);
}

bool heights_agree_with_powers(const TomeyRings& rings) {
  const std::size_t ring_count =
      std::min({rings.distances.size(), rings.heights.size(), rings.powers.size()});
  std::vector<double> gaps;
  // Without heights the ring count is 0. Testing ring + 1 rather than subtracting from the
  // unsigned count avoids a wrap to a huge number.
  for (std::size_t ring = 1; ring + 1 < ring_count; ++ring) {
    for (std::size_t meridian = 0; meridian < kTomeyMeridians; ++meridian) {
      if (const auto gap = power_gap(rings, ring, meridian)) gaps.push_back(*gap);
    }
  }
  // Too few comparisons count as disagreement, which is how missing or flat heights lead to a
  // reconstruction.
  if (gaps.size() < 200) return false;
  // The median lets a few bad rings pass where a mean would not. With an even number it is the
  // upper of the two middle gaps: position 100 of 200, counted from 0.
  const auto median = gaps.begin() + std::ssize(gaps) / 2;
  std::ranges::nth_element(gaps, median);
  return *median <= 0.5;
}

// A meridian ends at its first unusable ring.
RingTable reconstruct_exam_heights(const RingTable& distances, const RingTable& powers) {
  RingTable heights(std::min(distances.size(), powers.size()));
  // Rings that are not reached below stay NaN rather than looking like a height of 0.
  for (auto& ring : heights) ring.fill(kNoValue);
  for (std::size_t meridian = 0; meridian < kTomeyMeridians; ++meridian) {
    // Each meridian starts afresh at the centre, so its first height is a trapezoid from there.
    HeightProfile profile(HeightProfile::Start::AtApex);
    for (std::size_t ring = 0; ring < heights.size(); ++ring) {
      const double distance = distances[ring][meridian];
      const double power = powers[ring][meridian];
      // The radius must exceed the distance, or the depth in advance would be the root of a number
      // that is not positive. Stopping here, instead of skipping the ring, avoids integrating
      // across a gap.
      if (!is_distance(distance) || !is_axial_power(power) || convert_curvature(power) <= distance) break;
      heights[ring][meridian] = profile.advance(distance, convert_curvature(power));
    }
  }
  return heights;
}

Result<TomeyRings> read_rings(const ExamIndex& index, std::size_t max_rings) {
  const auto catalogue = build_exam_catalogue(index);
  if (!catalogue) return fail("Catalogue EK_IMG introuvable dans le fichier .exam");

  TomeyRings rings;
  ASSIGN_OR_RETURN(rings.distances, read_exam_records(index, *catalogue, "RAD", max_rings));
  ASSIGN_OR_RETURN(rings.powers, read_exam_records(index, *catalogue, "DIO", max_rings));
  // Unlike the two tables above, missing heights are no error: the empty table fails the
  // comparison and is rebuilt.
  rings.heights = read_exam_records(index, *catalogue, "HIT", max_rings).value_or(RingTable());
  if (!heights_agree_with_powers(rings)) {
    rings.heights = reconstruct_exam_heights(rings.distances, rings.powers);
    kLog.info("TMS-5 .exam : hauteurs reconstruites depuis la puissance axiale");
  }
  return rings;
}

// The instrument writes a K in dioptres or as a radius.
std::optional<double> read_power(const ExamRow& information, std::string_view column) {
  const auto k = exam_number(information, column);
  if (!k) return std::nullopt;
  // 7.9 is read as mm and becomes 42.722 dioptres, while 42.722 is kept as it is.
  const double power = *k < 20 ? convert_curvature(*k) : *k;
  return is_plausible_k(power) ? std::optional(power) : std::nullopt;
}

std::optional<Keratometry> exam_keratometry(const ExamRow& information) {
  const auto k1 = read_power(information, "STATS_SIMK1");
  const auto k2 = read_power(information, "STATS_SIMK2");
  const auto axis1 = exam_number(information, "STATS_A1");
  const auto axis2 = exam_number(information, "STATS_A2");
  // A single missing value drops the whole record, since a K without its axis, or one K alone,
  // does not make a keratometry.
  if (!k1 || !k2 || !axis1 || !axis2) return std::nullopt;
  // The lower power is the flat one and brings its own axis along. When both are equal, the second
  // axis is used.
  return *k1 < *k2 ? Keratometry{*k1, *k2, normalise_axis(*axis1)}
                   : Keratometry{*k2, *k1, normalise_axis(*axis2)};
}

}  // namespace

Result<PivotTopography> read_tomey_exam(const fs::path& file) {
  const auto bytes = read_file_within(file, kMaxTomeyBytes);
  if (!bytes) return unreadable_export(".exam", bytes.error().failure, bytes.error().reason);
  const ExamIndex index = index_exam_entries(*bytes);
  RETURN_IF_ERROR(check_exam_info(index));
  const auto information = read_first_exam_row(index, "TOPO2_INF");
  if (!information) return fail("Table TOPO2_INF introuvable dans le fichier .exam");

  ASSIGN_OR_RETURN(const TomeyRings rings, read_rings(index, ring_limit(*information)));
  PivotTopography pivot = write_tomey_points(rings, {.distance = 4, .curvature = 2});
  // Checked on the points written, because unusable cells in full tables do not count.
  if (pivot.point_count < kTomeyMinimumPoints)
    return fail("Trop peu de points valides dans le fichier .exam");
  // Without a usable record the topography is still returned, and its keratometry is simply not
  // set here.
  if (const auto keratometry = exam_keratometry(*information)) set_keratometry(pivot, *keratometry, rings);
  return pivot;
}

}  // namespace veltra::formats
