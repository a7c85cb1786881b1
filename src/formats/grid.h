#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace veltra::formats {

// The one marker of an elevation or a curvature that was not measured.
constexpr double kNotMeasured = -1.0;

// Keeps the place of a missing or unreadable number in a table, and fails every comparison.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A radius of curvature in mm, times its keratometric power in dioptres.
constexpr double kKeratometricFactor = 337.5;

// A radius as a power, or a power as a radius. Zero gives kNotMeasured.
constexpr double convert_curvature(double value) {
  return value == 0 ? kNotMeasured : kKeratometricFactor / value;
}

constexpr std::optional<double> convert_curvature(std::optional<double> value) {
  return value ? std::optional(convert_curvature(*value)) : std::nullopt;
}

// In radians.
double meridian_angle(std::uint64_t meridian, std::uint64_t meridian_number);

// On a cartesian grid the first four fields are the row, the column, x and y.
struct TopoPoint {
  std::uint64_t ring;
  std::uint64_t meridian;
  double distance;   // mm from the centre
  double angle;      // radians
  double elevation;  // mm
  double curvature;  // dioptres
};

// French, in the order they were raised.
using Warnings = std::vector<std::string>;

// What an import-rule check reads from one exam.
struct TopoGrid {
  std::optional<std::uint64_t> ring_number;
  std::optional<std::uint64_t> meridian_number;
  std::optional<double> k_flat;   // mm
  std::optional<double> k_steep;  // mm
  std::optional<double> k_axis;   // degrees, of the flat meridian
  std::optional<double> eccentricity;
  std::optional<double> steep_eccentricity;
  std::optional<std::string> patient_name;
  std::optional<std::string> capture_date;  // Year first.
  std::optional<std::string> eye;           // As the export writes it.
  std::vector<TopoPoint> points;
  std::vector<TopoPoint> cartesian_points;
  Warnings warnings;  // What the platform would refuse or alter.
  bool is_cartesian = false;
  // The export holds tangential curvatures. The point list carries axial ones, as every other does.
  bool is_tangential = false;
};

// A value that is absent or exactly 0 counts as not measured.
constexpr double measured_or_marker(std::optional<double> value) {
  return value && *value != 0 ? *value : kNotMeasured;
}

// Appends a polar point. Fails, and changes nothing, when the grid has no size or the point is outside it.
Result<> add_point(TopoGrid& grid, std::uint64_t ring, std::uint64_t meridian, double distance,
                   std::optional<double> elevation, std::optional<double> curvature);

// Refuses a size that no instrument writes. Call it on counts that come from a file, before any loop
// or allocation that depends on them.
Result<> check_grid_size(std::uint64_t rings, std::uint64_t meridians);

// Gives a polar grid its checked size, and room for all its points.
Result<> size_grid(TopoGrid& grid, std::uint64_t rings, std::uint64_t meridians);

}  // namespace veltra::formats
