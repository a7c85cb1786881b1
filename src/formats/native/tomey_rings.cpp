/*
 * Writes ring tables out as a point list, and fills in the keratometry fields of a topography. A
 * reader calls the two steps in that order, the second on what the first returned. Both use the
 * same tables and stop at the last ring that has a distance and a height.
 */
#include "formats/native/tomey_rings.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "formats/native/geometry.h"

namespace veltra::formats {
namespace {

std::size_t placed_ring_count(const TomeyRings& rings) {
  return std::min(rings.distances.size(), rings.heights.size());
}

// The power table may hold fewer rings than the other two. A missing, NaN or out-of-range power
// costs the point its curvature, not its place in the list.
std::optional<double> shown_power(const RingTable& powers, std::size_t ring, std::size_t meridian) {
  const double power = ring < powers.size() ? powers[ring][meridian] : kNoValue;
  return power >= 25 && power <= 75 ? std::optional(power) : std::nullopt;
}

std::optional<double> meridian_eccentricity(const TomeyRings& rings, double degrees) {
  // An axis of 90° gives meridian 64 and its opposite, 192. At 350° the pair is 249 and 377, which
  // the remainder brings back to 121.
  const auto nearest = saturate<std::size_t>(std::round(degrees / 360 * kTomeyMeridians));
  ConicFit fit;
  for (const std::size_t half : {nearest, nearest + kTomeyMeridians / 2}) {
    const std::size_t meridian = half % kTomeyMeridians;
    for (std::size_t ring = 0; ring < placed_ring_count(rings); ++ring) {
      fit.add_if_central(rings.distances[ring][meridian], rings.heights[ring][meridian]);
    }
  }
  return fit.eccentricity();
}

}  // namespace

PivotTopography write_tomey_points(const TomeyRings& rings, PivotWriter::Decimals decimals) {
  const std::size_t ring_count = placed_ring_count(rings);
  PivotWriter writer(decimals);
  for (std::size_t meridian = 0; meridian < kTomeyMeridians; ++meridian) {
    for (std::size_t ring = 0; ring < ring_count; ++ring) {
      const double distance = rings.distances[ring][meridian];
      const double height = rings.heights[ring][meridian];
      if (distance <= 0 || !std::isfinite(distance) || !std::isfinite(height)) continue;
      writer.add({.distance = distance,
                  .curvature = shown_power(rings.powers, ring, meridian),
                  .elevation = height,
                  .meridian = meridian,
                  .ring = ring,
                  .angle = meridian_angle(meridian, kTomeyMeridians)});
    }
  }
  return std::move(writer).finish(ring_count, kTomeyMeridians);
}

void set_keratometry(PivotTopography& pivot, const Keratometry& keratometry, const TomeyRings& rings) {
  const double axis = std::round(keratometry.axis);
  // Dioptres become millimetres by division, so the smaller power gives the larger radius. Neither
  // power may be zero.
  pivot.k_flat = round_to(kKeratometricFactor / keratometry.flat, 4);
  pivot.k_steep = round_to(kKeratometricFactor / keratometry.steep, 4);
  pivot.k_axis = axis;
  pivot.eccentricity = meridian_eccentricity(rings, axis);
  // The steep meridian is taken at a right angle to the rounded flat one.
  pivot.steep_eccentricity = meridian_eccentricity(rings, normalise_axis(axis + 90));
}

}  // namespace veltra::formats
