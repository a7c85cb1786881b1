#pragma once

#include <span>

#include "formats/grid.h"

namespace veltra::formats {

// Turns tangential (instantaneous) curvatures into axial ones, meridian by meridian. Along a meridian
// the sine of the surface's tilt grows at the rate of the tangential curvature, and the axial
// curvature at a distance d is that sine over d: the mean of the tangential curvature from the centre
// out to d. Points without a curvature keep their marker and are passed over.
//
// Inside the first sample of a meridian, its curvature is taken to be even in the distance, a + b·d²,
// through that sample and the first at twice its distance.
void tangential_to_axial(std::span<TopoPoint> points);

}  // namespace veltra::formats
