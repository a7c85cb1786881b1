/*
 * Works out lens records for sample eyes by simple fitting rules. sample_lens picks the model and
 * its extra parameters from the design; ortho_k, rigid or soft derives the common parameters from
 * the eye, and record wraps them all in the lens JSON. Radii and spheres are rounded to a step,
 * while an addition and a soft toric's cylinder and axis pass through as they are. Nothing is kept
 * between calls.
 */
#include "sandbox/sample_lens.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "formats/grid.h"

namespace veltra::sandbox {
namespace {

using formats::kKeratometricFactor;
using Parameters = std::vector<std::pair<std::string, double>>;

// Takes the nearest multiple of the step: 7.83 by 0.05 is 156.6 steps, so 157, so 7.85. Rounding
// the product to two decimals drops its binary residue.
double to_step(double value, double step) {
  return round_to(std::round(value / step) * step, 2) + 0.0;  // The sum turns a negative zero into zero.
}

double radius(double millimetres) {
  return to_step(millimetres, 0.05);
}

double power(double dioptres) {
  return to_step(dioptres, 0.25);
}

// A spectacle power, brought to the cornea from 12 mm away.
double at_cornea(double dioptres) {
  // A sphere of -5 gives -5 / 1.06 = -4.72, which power() makes -4.75; +5 gives 5.32, then 5.25.
  return dioptres / (1 - 0.012 * dioptres);
}

Json record(const std::string& family, const std::string& model, const std::string& material,
            const std::string& color, const Parameters& parameters) {
  // An array from the start, so that an empty parameter list would be written as an empty array
  // and not as null.
  Json list = Json::array();
  for (const auto& [key, value] : parameters)
    list.push_back({{"name", "lens:param:" + key}, {"value", value}});
  return {{"type", "lens:type:" + family},
          {"model", "lens:" + family + ":" + model},
          {"material", material},
          {"color", color},
          {"parameters", list}};
}

Json ortho_k(Design design, const SampleEye& eye, Side side) {
  const bool is_toric = design == Design::OrthoKToric;
  // The toric lens carries the steep radius as a parameter of its own, so it keeps the flat one
  // here. The others go a third of the way to the steep radius: 7.9 and 7.6 give 7.8.
  const double k = is_toric ? eye.k_flat : eye.k_flat - (eye.k_flat - eye.k_steep) / 3;
  Parameters parameters{{"kParameter", radius(k)},
                        {"pParameter", radius(k + 0.05)},
                        {"mParameter", power(-1.1 * eye.sphere)},
                        {"totalDiameter", to_step(eye.iris - 0.8, 0.2)},
                        {"favor_myopia_control", design == Design::OrthoKMyopiaControl ? 1 : 0}};
  if (design == Design::OrthoKMyopiaControl) {
    // The number written is a difference from 5 and can be negative: a sphere of -3 gives 5 - 6.24
    // = -1.24, written as -1.2.
    parameters.emplace_back("backOpticalZoneDiameter", to_step(5 - (6.6 + 0.12 * eye.sphere), 0.1));
  }
  if (is_toric) {
    parameters.insert(parameters.end(), {{"steepKParameter", radius(eye.k_steep)},
                                         {"steepPParameter", radius(eye.k_steep + 0.05)},
                                         {"cParameter", power(-1.1 * eye.cylinder)}});
  }
  return record(
      "orthok", is_toric ? "vmxt" : "vmxm", "orthok_material:boston_xo_100",
      std::string("orthok_material:color:boston_xo_100:") + (side == Side::Right ? "purple" : "blue"),
      parameters);
}

// A diameter that the model is made in, near the eye's: the aspheric Solance in 9,8 mm alone, the NERIO and
// KYMO K lenses by 0,3 mm, a NERIO Vantor from 9,6.
double rigid_diameter(const std::string& model, const SampleEye& eye) {
  if (model == "solance_prog_as") return 9.8;
  // An iris of 11.7 leaves 9.7, so 9.6; with a cone it leaves 9.1, so 9.0.
  const double diameter = to_step(eye.iris - (eye.cone > 0 ? 2.6 : 2), 0.3);
  // The prefix takes in nerio_vantor_ti as well. The floor is itself a multiple of 0.3, so the
  // result stays on the grid.
  return model.starts_with("nerio_vantor") ? std::max(diameter, 9.6) : diameter;
}

// Fitted on the flat meridian, so that the tears add no power; a cone is vaulted by a steeper lens.
Json rigid(const std::string& model, const SampleEye& eye, Parameters more = {}) {
  const std::string vision = eye.addition > 0 ? "multifocal" : "single_vision";
  // The flat radius becomes a power, half the cone is added, and the sum becomes a radius again.
  // Without a cone this gives back k_flat; with one the radius is smaller.
  Parameters parameters{
      {"baseCurve", radius(kKeratometricFactor / (kKeratometricFactor / eye.k_flat + eye.cone / 2))},
      {"sphere", power(at_cornea(eye.sphere))},
      {"totalDiameter", rigid_diameter(model, eye)}};
  parameters.insert(parameters.end(), more.begin(), more.end());
  return record("rigid", model, vision + ":material:boston_xo_100", vision + ":color:boston_xo_100:blue",
                parameters);
}

Json soft(const std::string& model, const SampleEye& eye, Parameters more = {}) {
  // A flat radius of 7.8 gives 8.6, and the nearest multiple of 0.3 is 8.7.
  Parameters parameters{{"baseCurve", to_step(eye.k_flat + 0.8, 0.3)},
                        {"sphere", power(at_cornea(eye.sphere))},
                        {"totalDiameter", eye.iris < 11.5 ? 13.8 : 14.3}};
  parameters.insert(parameters.end(), more.begin(), more.end());
  return record("soft", model, "soft_material:sih", "soft_material:color:sih:blue", parameters);
}

}  // namespace

bool is_ortho_k(Design design) {
  return design == Design::OrthoK || design == Design::OrthoKMyopiaControl || design == Design::OrthoKToric;
}

Json sample_lens(Design design, const SampleEye& eye, Side side) {
  switch (design) {
    case Design::None:
      break;
    case Design::OrthoK:
    case Design::OrthoKMyopiaControl:
    case Design::OrthoKToric:
      return ortho_k(design, eye, side);
    case Design::Rigid:
      return rigid("nerio_vantor", eye, {{"cornealEccentricity", to_step(eye.eccentricity, 0.05)}});
    case Design::RigidToric:
      return rigid("nerio_vantor_ti", eye, {{"steepBaseCurve", radius(eye.k_steep + 0.1)}});
    case Design::RigidProgressive:
      return rigid("solance_prog_as", eye, {{"addition", eye.addition}});
    case Design::Keratoconus:
      return rigid("kymok", eye);
    case Design::Soft:
      return soft("sovra_s", eye);
    case Design::SoftToric:
      return soft("sovra_t", eye, {{"cylinder", eye.cylinder}, {"cylinderAxis", eye.axis}});
    case Design::SoftMultifocal:
      // The eyes get different models, the right one for distance and the left one for near.
      return soft(side == Side::Right ? "sovra_multifocal_distance" : "sovra_multifocal_near", eye,
                  {{"addition", eye.addition}});
  }
  return Json::object();
}

}  // namespace veltra::sandbox
