#pragma once

#include "base/json.h"
#include "base/side.h"
#include "sandbox/exports/cornea.h"

namespace veltra::sandbox {

// A made-up eye. Lengths in millimetres, powers in dioptres, the axis in degrees.
struct SampleEye {
  double sphere = 0;
  double cylinder = 0;
  double axis = 0;  // Of the cylinder, and of the flat meridian.
  double k_flat = 7.8;
  double k_steep = 7.7;
  double eccentricity = 0.5;
  double addition = 0;
  double iris = 11.8;
  double pupil = 4.2;
  double cone = 0;      // The steepening at the top of a keratoconus, below the centre.
  double moulding = 0;  // The central flattening that an ortho-K lens has left.
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SampleEye, sphere, cylinder, axis, k_flat, k_steep, eccentricity, addition,
                                   iris, pupil, cone, moulding)

// The left eye of the same person: the mirror image, a little less myopic.
SampleEye fellow_eye(SampleEye right);

// The same eye once ortho-K has corrected this share of its myopia.
SampleEye moulded(SampleEye eye, double share);

// What a topographer sees of the eye, from which its exports can be written.
Cornea cornea_of(const SampleEye& eye, Side side);

// The platform's keys for what a fitter, and a topographer, measure on the eye.
Json refraction_values(const SampleEye& eye);
Json keratometry_values(const SampleEye& eye);

// The platform's document of a topography of the eye, without its links.
Json topography_of(const SampleEye& eye, Side side);

}  // namespace veltra::sandbox
