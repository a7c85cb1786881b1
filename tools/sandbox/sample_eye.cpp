/*
 * Turns the few figures of a made-up eye into a cornea, refraction and keratometry values, or a
 * full topography. fellow_eye and moulded return altered copies, which the other functions then
 * convert. The moulding and cone carried in the eye reach both the keratometry and the cornea, so
 * one sample feeds every measurement.
 */
#include "sandbox/sample_eye.h"

#include <cmath>

#include "base/numbers.h"
#include "formats/grid.h"

namespace veltra::sandbox {
namespace {

using formats::kKeratometricFactor;

constexpr int kRings = 32;
constexpr int kMeridians = 72;
// The rings run from 0.16 to 5.12 mm from the centre, and with 72 meridians make 2304 points.
constexpr double kRingStep = 0.16;

void add_meridian(Json& points, const Cornea& cornea, int meridian) {
  const double angle = formats::meridian_angle(static_cast<std::uint64_t>(meridian), kMeridians);
  for (int ring = 0; ring < kRings; ++ring) {
    const double distance = (ring + 1) * kRingStep;
    Json& point = points.emplace_back();
    point["a"] = round_to(distance, 3);
    point["c"] = round_to(kKeratometricFactor / cornea.axial_radius(distance, angle), 3);
    point["e"] = round_to(cornea.height(distance, angle), 6);
    point["m"] = meridian;
    point["r"] = ring;
    point["t"] = round_to(angle, 5);
  }
}

double to_quarter(double dioptres) {
  // Halves round away from zero: -0.93 becomes -1, and -0.125 becomes -0.25.
  return std::round(dioptres * 4) / 4 + 0.0;  // The sum turns a negative zero into zero.
}

}  // namespace

SampleEye fellow_eye(SampleEye right) {
  right.sphere += 0.25;
  // Mirroring turns 175 into 5 and 10 into 170, while 0 stays 0 instead of becoming 180.
  right.axis = right.axis == 0 ? 0 : 180 - right.axis;
  right.k_flat += 0.03;
  right.k_steep += 0.04;
  right.eccentricity -= 0.02;
  right.cone *= 0.6;
  return right;
}

SampleEye moulded(SampleEye eye, double share) {
  // The moulding must be taken before the sphere changes. For -3 and a share of 0.69 it is 2.07,
  // kept exact, while the remaining -0.93 is rounded to -1.
  eye.moulding = -eye.sphere * share;
  eye.sphere = to_quarter(eye.sphere + eye.moulding);
  return eye;
}

Cornea cornea_of(const SampleEye& eye, Side side) {
  // These go by position, and a swap of two numbers would still compile.
  return {side,     eye.k_flat, eye.k_steep, eye.axis,    eye.eccentricity,
          eye.iris, eye.pupil,  eye.cone,    eye.moulding};
}

Json refraction_values(const SampleEye& eye) {
  return {{"sphere", eye.sphere},
          {"cylinder", eye.cylinder},
          {"refractionAxis", eye.cylinder == 0 ? 0 : eye.axis},
          {"addition", eye.addition}};
}

Json keratometry_values(const SampleEye& eye) {
  const auto measured = [&](double radius) {
    // Cone and moulding are in dioptres, so the radius becomes a power and then a radius again. A
    // cone of 6 adds 3 dioptres and shortens it; a moulding of 2 takes 2 away and lengthens it.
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
    add_meridian(topography["points"], cornea_of(eye, side), meridian);
  return topography;
}

}  // namespace veltra::sandbox
