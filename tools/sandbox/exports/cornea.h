#pragma once

#include "base/side.h"

namespace veltra::sandbox {

// A made-up cornea: a toric conicoid, with a cone and a moulding laid over it. Lengths are in millimetres
// and powers in dioptres. A place is a distance from the centre and an angle in radians.
struct Cornea {
  Side side = Side::Right;
  double k_flat = 7.8;  // The axial radii of the conicoid 1.5 mm from the centre, where keratometers measure.
  double k_steep = 7.6;
  double axis = 0;  // Of the flat meridian, in degrees.
  double eccentricity = 0.5;
  double iris = 11.8;
  double pupil = 4.2;
  double cone = 0;         // The steepening at the top of a keratoconus, below the centre.
  double moulding = 0;     // The central flattening that an ortho-K lens has left.
  double lens_drop = 0.1;  // How far below the centre that lens rests.

  double axial_radius(double distance, double angle) const;
  double tangential_radius(double distance, double angle) const;

  // The depth below the apex.
  double height(double distance, double angle) const;

  // What a keratometer reads: k_flat and k_steep, unless there is a cone or a moulding.
  double measured_flat() const;
  double measured_steep() const;

  double steep_axis() const;
};

}  // namespace veltra::sandbox
