#include "sandbox/sample_eye.h"

#include <cmath>
#include <numbers>
#include <numeric>

#include "base/numbers.h"

namespace veltra::sandbox {
namespace {

constexpr double kKeratometricFactor = 337.5;  // Dioptres times millimetres.
constexpr int kRings = 32;
constexpr int kMeridians = 72;
constexpr double kRingStep = 0.16;

double square(double x) {
  return x * x;
}

double bell(double x) {
  return std::exp(-x * x);
}

// A toric conicoid, with the cone and the moulding laid over it.
double axial_power(const SampleEye& eye, Side side, double distance, double angle) {
  const double steepness = square(std::sin(angle - eye.axis * std::numbers::pi / 180));
  const double apical_radius = 1 / std::lerp(1 / eye.k_flat, 1 / eye.k_steep, steepness);
  const double conicoid = kKeratometricFactor / std::hypot(apical_radius, eye.eccentricity * distance);

  const double temporal = distance * std::cos(angle) * (side == Side::Right ? -1 : 1);
  const double up = distance * std::sin(angle);
  const double from_cone = std::hypot(temporal - 0.4, up + 1.3);
  const double from_lens = std::hypot(temporal - 0.18, up + 0.1);
  const double ring_less_zone = 0.55 * bell((from_lens - 3) / 0.65) - bell(square(from_lens / 1.95));
  return conicoid + eye.cone * bell(from_cone / 1.6) + eye.moulding * ring_less_zone;
}

// Heights follow from the slope, which the axial radius gives at each distance.
void add_meridian(Json& points, const SampleEye& eye, Side side, int meridian) {
  const double angle = 2 * std::numbers::pi * meridian / kMeridians;
  const auto slope = [&](double distance) {
    const double radius = kKeratometricFactor / axial_power(eye, side, distance, angle);
    return distance / std::sqrt(square(radius) - square(distance));
  };
  double height = 0;
  for (int ring = 0; ring < kRings; ++ring) {
    const double inner = ring * kRingStep;
    const double outer = inner + kRingStep;
    height += kRingStep * (slope(inner) + 4 * slope(std::midpoint(inner, outer)) + slope(outer)) / 6;
    Json& point = points.emplace_back();
    point["a"] = round_to(outer, 3);
    point["c"] = round_to(axial_power(eye, side, outer, angle), 3);
    point["e"] = round_to(height, 6);
    point["m"] = meridian;
    point["r"] = ring;
    point["t"] = round_to(angle, 5);
  }
}

double to_quarter(double dioptres) {
  return std::round(dioptres * 4) / 4 + 0.0;  // The sum turns a negative zero into zero.
}

}  // namespace

SampleEye fellow_eye(SampleEye right) {
  right.sphere += 0.25;
  right.axis = right.axis == 0 ? 0 : 180 - right.axis;
  right.k_flat += 0.03;
  right.k_steep += 0.04;
  right.eccentricity -= 0.02;
  right.cone *= 0.6;
  return right;
}

SampleEye moulded(SampleEye eye, double share) {
  eye.moulding = -eye.sphere * share;
  eye.sphere = to_quarter(eye.sphere + eye.moulding);
  return eye;
}

Json refraction_values(const SampleEye& eye) {
  return {{"sphere", eye.sphere},
          {"cylinder", eye.cylinder},
          {"refractionAxis", eye.cylinder == 0 ? 0 : eye.axis},
          {"addition", eye.addition}};
}

Json keratometry_values(const SampleEye& eye) {
  const auto measured = [&](double radius) {
    return round_to(kKeratometricFactor / (kKeratometricFactor / radius + eye.cone / 2 - eye.moulding), 2);
  };
  return {{"kParameter", measured(eye.k_flat)},
          {"steepKParameter", measured(eye.k_steep)},
          {"keratometryAxis", eye.axis},
          {"eccentricity", round_to(eye.eccentricity, 2)},
          {"steepEccentricity", round_to(eye.eccentricity, 2)},
          {"visibleIrisDiameterAt30", eye.iris},
          {"pupilDiameter", eye.pupil}};
}

Json topography_of(const SampleEye& eye, Side side) {
  Json topography;
  topography["header"]["topograph"] = {{"ringNumber", kRings}, {"meridianNumber", kMeridians}};
  for (int meridian = 0; meridian < kMeridians; ++meridian)
    add_meridian(topography["points"], eye, side, meridian);
  return topography;
}

}  // namespace veltra::sandbox
