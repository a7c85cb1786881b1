#pragma once

#include <span>
#include <vector>

#include "base/result.h"
#include "formats/grid.h"

namespace veltra::formats {

// Samples an x/y grid bilinearly on 256 meridians, with a ring every 0.1 mm, meridian by meridian and
// outwards. Either index may be the one that runs along x. No point comes out of a grid that cannot be
// mapped or that reaches beyond 100 mm; indices that are absurdly large fail.
//
// The curvatures are taken to be along the direction from the centre, as on an axial or a tangential
// map, where they depend on that direction at the apex itself: the astigmatism of the cells around the
// centre is taken out before they are mixed, and put back along each meridian.
Result<std::vector<TopoPoint>> resample_to_polar(std::span<const TopoPoint> cartesian_points);

}  // namespace veltra::formats
