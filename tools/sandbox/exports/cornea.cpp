/*
 * Computes the shape of a made-up cornea at any place from a few parameters. Everything rests on
 * axial_radius: it takes the smooth conicoid, adds the cone and moulding as dioptres, and the
 * tangential radius, the keratometer readings and the height of an irregular eye are all derived
 * from it. That keeps the exported maps of one eye consistent with each other.
 */
#include "sandbox/exports/cornea.h"

#include <cmath>
#include <numbers>

#include "formats/grid.h"

namespace veltra::sandbox {
namespace {

using formats::convert_curvature;

constexpr double kKeratometerZone = 1.5;

double square(double x) {
  return x * x;
}

double bell(double x) {
  return std::exp(-x * x);
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// Blends curvatures, not radii, by the squared sine of the angle from the flat meridian, then goes
// back from 1.5 mm to the apex. With a flat K of 7.8 and eccentricity 0.5, sqrt(7.8² - 0.75²) is
// about 7.764; axial_radius adds the same term at 1.5 mm and returns to 7.8.
double apical_radius(const Cornea& cornea, double angle) {
  const double steepness = square(std::sin(angle - radians(cornea.axis)));
  const double zone_radius = 1 / std::lerp(1 / cornea.k_flat, 1 / cornea.k_steep, steepness);
  return std::sqrt(square(zone_radius) - square(cornea.eccentricity * kKeratometerZone));
}

bool is_regular(const Cornea& cornea) {
  return cornea.cone == 0 && cornea.moulding == 0;
}

// The axial power that the cone and the moulding add.
double irregularity(const Cornea& cornea, double distance, double angle) {
  if (is_regular(cornea)) return 0;
  // Mirrors the right eye, so that positive is temporal on both.
  const double temporal = distance * std::cos(angle) * (cornea.side == Side::Right ? -1 : 1);
  const double up = distance * std::sin(angle);
  const double from_cone = std::hypot(temporal - 0.4, up + 1.3);
  const double from_lens = std::hypot(temporal - 0.18, up + cornea.lens_drop);
  // At the lens centre this is about -1 and 3 mm away about +0.55, so a moulding of 2 flattens the
  // middle by 2 D and steepens a ring by 1.1 D.
  const double ring_less_zone = 0.55 * bell((from_lens - 3) / 0.65) - bell(square(from_lens / 1.95));
  return cornea.cone * bell(from_cone / 1.6) + cornea.moulding * ring_less_zone;
}

// Simpson's rule over the slope, which the axial radius gives at each distance.
double integrate_height(const Cornea& cornea, double distance, double angle) {
  constexpr int kSteps = 24;
  const double step = distance / kSteps;
  double sum = 0;
  // Node 0 is left out because the slope at the centre is zero. The weights need an even kSteps.
  for (int node = 1; node <= kSteps; ++node) {
    const double along = node * step;
    const double slope = along / std::sqrt(square(cornea.axial_radius(along, angle)) - square(along));
    sum += slope * (node == kSteps ? 1 : node % 2 == 1 ? 4 : 2);
  }
  return sum * step / 3;
}

double keratometer_radius(const Cornea& cornea, double degrees) {
  return (cornea.axial_radius(kKeratometerZone, radians(degrees)) +
          cornea.axial_radius(kKeratometerZone, radians(degrees + 180))) /
         2;
}

}  // namespace

double Cornea::axial_radius(double distance, double angle) const {
  const double conicoid = std::sqrt(square(apical_radius(*this, angle)) + square(eccentricity * distance));
  return convert_curvature(convert_curvature(conicoid) + irregularity(*this, distance, angle));
}

// The tangential curvature is the rate at which the sine of the surface's tilt grows.
double Cornea::tangential_radius(double distance, double angle) const {
  constexpr double kStep = 0.001;
  // At distance 0 the lower sample falls at -0.001, which the formulas read as a point just across
  // the centre.
  const auto tilt_sine = [&](double at) { return at / axial_radius(at, angle); };
  return 2 * kStep / (tilt_sine(distance + kStep) - tilt_sine(distance - kStep));
}

double Cornea::height(double distance, double angle) const {
  if (!is_regular(*this)) return integrate_height(*this, distance, angle);
  const double radius = apical_radius(*this, angle);
  return square(distance) /
         (radius + std::sqrt(square(radius) - (1 - square(eccentricity)) * square(distance)));
}

double Cornea::measured_flat() const {
  return keratometer_radius(*this, axis);
}

double Cornea::measured_steep() const {
  return keratometer_radius(*this, steep_axis());
}

double Cornea::steep_axis() const {
  return std::fmod(axis + 90, 180);
}

}  // namespace veltra::sandbox
