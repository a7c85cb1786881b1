#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "formats/grid.h"

namespace veltra::formats {

// A topography as it is previewed, cached and sent to the platform.
struct PivotTopography {
  std::optional<double> k_flat;          // mm
  std::optional<double> k_steep;         // mm
  std::optional<double> k_axis;          // degrees, of the flat meridian
  std::optional<double> hvid;            // mm
  std::optional<double> pupil_diameter;  // mm
  std::optional<double> eccentricity;
  std::optional<double> steep_eccentricity;
  std::string points;  // A compact JSON array of PivotPoint objects.
  std::uint64_t point_count = 0;
  std::uint64_t ring_number = 0;
  std::uint64_t meridian_number = 0;
};

// Fails when the grid has no usable point. A cartesian grid is first resampled on rings and meridians,
// and tangential curvatures become axial ones.
Result<PivotTopography> build_pivot(const TopoGrid& grid);

// One object of the point list, each field with its key.
struct PivotPoint {
  double distance;                    // "a", mm
  std::optional<double> curvature;    // "c", dioptres
  std::optional<double> elevation;    // "e", mm
  std::uint64_t meridian;             // "m"
  std::optional<std::uint64_t> ring;  // "r"
  double angle;                       // "t", radians
};

// Writes a point list in one pass. What is not finite is written as null.
class PivotWriter {
 public:
  // How many decimals are kept. Elevations always keep 6 and angles 5.
  struct Decimals {
    int distance;
    int curvature;
  };

  explicit PivotWriter(Decimals decimals = {.distance = 3, .curvature = 3}) : decimals_(decimals) {}

  // Makes room at once, so that a long list is never held twice while it grows.
  void reserve(std::size_t points);

  void add(const PivotPoint& point);
  std::uint64_t count() const { return count_; }

  // The topography of the points added, without keratometry.
  PivotTopography finish(std::uint64_t ring_number, std::uint64_t meridian_number) &&;

 private:
  Decimals decimals_;
  std::string text_ = "[";
  std::uint64_t count_ = 0;
};

}  // namespace veltra::formats
