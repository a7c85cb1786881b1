/*
 * Computes axes, conic eccentricities and depth profiles from points along a meridian. ConicFit
 * keeps running sums, so its points may come in any order and are solved for when eccentricity is
 * asked. HeightProfile instead carries its last point and must be fed from the centre outwards.
 */
#include "formats/native/geometry.h"

#include <cmath>

#include "base/numbers.h"

namespace veltra::formats {

double normalise_axis(double degrees) {
  const double axis = std::fmod(degrees, 180);
  // fmod keeps the sign of its input, so -30 becomes 150. Adding 0.0 turns a negative zero into
  // plain 0.
  return axis < 0 ? axis + 180 : axis + 0.0;
}

void ConicFit::add(double distance, double height) {
  const double d2 = distance * distance;
  const double z2 = height * height;
  ++count_;
  z2_ += z2;
  z3_ += z2 * height;
  z4_ += z2 * z2;
  d2z_ += d2 * height;
  d2z2_ += d2 * z2;
}

void ConicFit::add_if_central(double distance, double height) {
  if (distance > 0 && distance <= 4 && std::isfinite(height)) add(distance, height);
}

std::optional<double> ConicFit::eccentricity() const {
  // The determinant of the two normal equations. It comes near zero when the heights hardly
  // differ, and a and b are then undefined.
  const double determinant = z2_ * z4_ - z3_ * z3_;
  if (count_ < 8 || std::abs(determinant) < 1e-12) return std::nullopt;
  const double apical_radius = (d2z_ * z4_ - d2z2_ * z3_) / determinant * 0.5;
  if (!is_corneal_radius(apical_radius)) return std::nullopt;
  // With d² = 2R·z - p·z², a is twice the apical radius R and the shape p is -b.
  const double shape = -(z2_ * d2z2_ - z3_ * d2z_) / determinant;
  // A sphere has p = 1 and gives 0, p = 0.75 gives 0.5, and the oblate p = 4/3 gives -0.5.
  return round_to(shape <= 1 ? std::sqrt(1 - shape) : -std::sqrt(1 - 1 / shape), 3) + 0.0;
}

double HeightProfile::advance(double distance, double axial_radius) {
  const double depth = std::sqrt(axial_radius * axial_radius - distance * distance);
  const double slope = distance / depth;
  // Later points add a trapezoid, the step times the mean of both slopes. AtApex begins with a
  // zero distance, slope and height, so its first trapezoid starts at the centre.
  height_ = started_ ? height_ + (distance - distance_) * ((slope_ + slope) * 0.5) : axial_radius - depth;
  started_ = true;
  distance_ = distance;
  slope_ = slope;
  return height_;
}

}  // namespace veltra::formats
