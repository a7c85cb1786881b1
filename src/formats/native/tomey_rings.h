#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "formats/pivot.h"

// What the two Tomey files share: tables of rings on 256 meridians, and what is made of them.
namespace veltra::formats {

constexpr std::size_t kTomeyMeridians = 256;
constexpr std::uint64_t kTomeyMinimumPoints = 500;

using RingTable = std::vector<std::array<double, kTomeyMeridians>>;

struct TomeyRings {
  RingTable distances;  // mm
  RingTable heights;    // mm
  RingTable powers;     // dioptres, axial
};

struct Keratometry {
  double flat;   // dioptres
  double steep;  // dioptres
  double axis;   // degrees, of the flat meridian
};

constexpr bool is_plausible_k(double power) {
  return power >= 30 && power < 70;
}

// Every point that has a distance and a height, without keratometry.
PivotTopography write_tomey_points(const TomeyRings& rings, PivotWriter::Decimals decimals);

// Sets the two radii, the axis, and the eccentricities that the rings give along both meridians.
void set_keratometry(PivotTopography& pivot, const Keratometry& keratometry, const TomeyRings& rings);

}  // namespace veltra::formats
