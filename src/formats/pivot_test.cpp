/*
 * Checks the limits of a grid, the exact JSON made from its points, and the resampling of
 * cartesian cells. The resampling tests share a small tilted plane, whose values at any position
 * are known by formula, and alter it for each case.
 */
#include "formats/pivot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "formats/resample.h"

namespace veltra::formats {
namespace {

constexpr const char* kNoPoint = "Aucun point exploitable dans cette topographie";

// The missing meridian number is reported before the missing ring number. Indices start at 0, so
// ring 31 of 31 is already outside. Refused points are not stored, hence the final error.
TEST(Grid, TakesOnlyPointsInsideIt) {
  TopoGrid grid;
  EXPECT_EQ(add_point(grid, 0, 0, 1, 1, 1).error(), "Nombre de méridiens inconnu");
  grid.meridian_number = 256;
  EXPECT_EQ(add_point(grid, 0, 0, 1, 1, 1).error(), "Nombre d'anneaux inconnu");
  grid.ring_number = 31;
  EXPECT_EQ(add_point(grid, 31, 0, 1, 1, 1).error(), "Point hors grille : anneau 31/31, méridien 0/256");
  EXPECT_EQ(build_pivot(grid).error(), kNoPoint);
}

TEST(Grid, HasAtMostAMillionCells) {
  EXPECT_TRUE(check_grid_size(1000, 1000));
  EXPECT_EQ(check_grid_size(1000, 1001).error(), "Grille aberrante : 1000 anneaux × 1001 méridiens");
  // The product is 0 here, so a test of the product alone would let it through.
  EXPECT_FALSE(check_grid_size(0, 1'000'001));
  EXPECT_FALSE(check_grid_size(1ULL << 32, 1ULL << 32));  // The product wraps to 0.
}

TEST(Pivot, WritesTheUsablePointsRoundedHalfAway) {
  TopoGrid grid{.ring_number = 31, .meridian_number = 256};
  const auto add = [&](std::uint64_t ring, double distance, double elevation, double curvature) {
    ASSERT_TRUE(add_point(grid, ring, 64, distance, elevation, curvature));
  };
  // Covers two roundings: -0 is written as 0, and 43.0625 goes up to 43.063.
  add(0, -0.0, 0, 43.0625);
  add(1, 1.23456, -0.1234567, 43.2);
  add(2, 2, 0.5, -43);
  add(3, 1e306, kNoValue, 40);
  // This point and the next are dropped for their distance, although their other values are
  // usable.
  add(4, -0.5, 1, 43);
  add(5, kNoValue, 1, 43);
  add(9, 1, -1, INFINITY);

  const PivotTopography pivot = build_pivot(grid).value();
  EXPECT_EQ(pivot.points, R"([{"a":0,"c":43.063,"m":64,"r":0,"t":1.5708},)"
                          R"({"a":1.235,"c":43.2,"e":-0.123457,"m":64,"r":1,"t":1.5708},)"
                          R"({"a":2,"e":0.5,"m":64,"r":2,"t":1.5708},)"
                          R"({"a":null,"c":40,"m":64,"r":3,"t":1.5708}])");
  EXPECT_EQ(pivot.point_count, 4);
  // Ring 9 writes nothing but still counts, and the meridians number 64 + 1, not the 256 declared
  // by the grid.
  EXPECT_EQ(pivot.ring_number, 10);
  EXPECT_EQ(pivot.meridian_number, 65);
}

// A plane over 5 × 3 cells of 0.25 mm around the centre, which bilinear sampling gives back exactly.
std::vector<TopoPoint> plane() {
  std::vector<TopoPoint> points;
  for (std::uint64_t row = 0; row < 3; ++row) {
    for (std::uint64_t column = 0; column < 5; ++column) {
      const double x = 0.25 * static_cast<double>(column) - 0.5;
      const double y = 0.25 * static_cast<double>(row) - 0.25;
      // The distance and angle fields hold x and y here, as they do in a cartesian grid.
      points.push_back({row, column, x, y, 2 + x, 40 + y});
    }
  }
  return points;
}

TEST(Resampling, FollowsTheCoordinatesWhicheverIndexRunsAlongX) {
  std::vector<TopoPoint> exchanged = plane();
  for (TopoPoint& point : exchanged) std::swap(point.ring, point.meridian);
  for (const auto& cells : {plane(), exchanged}) {
    const std::vector<TopoPoint> points = resample_to_polar(cells).value();
    const auto rings_on = [&](std::uint64_t meridian) {
      return std::ranges::count(points, meridian, &TopoPoint::meridian);
    };
    // The plane reaches 0.5 mm along x and 0.25 mm along y. At 0.1 mm a ring, that makes rings 0
    // to 5 here and 0 to 2 on the vertical meridian.
    EXPECT_EQ(rings_on(0), 6);
    EXPECT_EQ(rings_on(64), 3);
    for (const TopoPoint& point : points) {
      // Fifteen cells are fewer than the astigmatism fit requires, so this is plain bilinear
      // mixing.
      ASSERT_NEAR(point.elevation, 2 + point.distance * std::cos(point.angle), 1e-12);
      ASSERT_NEAR(point.curvature, 40 + point.distance * std::sin(point.angle), 1e-12);
    }
  }
}

TEST(Resampling, NeedsMoreThanAQuarterOfTheWeight) {
  // Along y = 0, the cell at the centre weighs 1, 0.6 and 0.2 on the first three rings.
  std::vector<TopoPoint> cells = plane();
  for (TopoPoint& cell : cells) cell.curvature = cell.distance == 0 && cell.angle == 0 ? 44 : kNotMeasured;
  const std::vector<TopoPoint> points = resample_to_polar(cells).value();
  // Points come meridian by meridian, so these are rings 1 and 2 of meridian 0. The second is
  // still listed because its elevation is measured.
  EXPECT_DOUBLE_EQ(points[1].curvature, 44);
  EXPECT_EQ(points[2].curvature, kNotMeasured);
}

TEST(Resampling, GivesNothingOfAGridThatCannotBeMapped) {
  using Spoil = void (*)(TopoPoint&);
  // In turn: a single row, cells that all coincide, one y for every cell, a radius of at least
  // 100.5 mm against a limit of 100, and a huge one.
  const Spoil spoils[] = {
      [](TopoPoint& point) { point.ring = 0; },
      [](TopoPoint& point) { point.distance = point.angle = 0; },
      [](TopoPoint& point) { point.angle = kNoValue; },
      [](TopoPoint& point) { point.distance *= 201; },
      [](TopoPoint& point) { point.distance *= 1e300; },
  };
  for (const Spoil& spoil : spoils) {
    TopoGrid grid{.cartesian_points = plane(), .is_cartesian = true};
    std::ranges::for_each(grid.cartesian_points, spoil);
    EXPECT_EQ(build_pivot(grid).error(), kNoPoint) << "case " << &spoil - spoils;
  }
  // Adding one to this index would wrap, so the call returns an error and not an empty list.
  EXPECT_FALSE(resample_to_polar({{{0, 0, 0, 0, 1, 1}, {UINT64_MAX, 1, 1, 1, 1, 1}}}));
}

}  // namespace
}  // namespace veltra::formats
