#pragma once

#include <span>
#include <vector>

#include "base/result.h"
#include "formats/grid.h"

namespace veltra::formats {

enum class CurvatureKind {
  // The same whichever way the cornea is crossed: the cells are mixed as they are.
  Plain,
  // Along the direction from the centre, as on a tangential map, where it depends on that direction at
  // the apex itself. The astigmatism of the cells around the centre is taken out before they are mixed,
  // and put back along each meridian.
  Directional,
};

// Samples an x/y grid bilinearly on 256 meridians, with a ring every 0.1 mm, meridian by meridian and
// outwards. Either index may be the one that runs along x. No point comes out of a grid that cannot be
// mapped or that reaches beyond 100 mm; indices that are absurdly large fail.
Result<std::vector<TopoPoint>> resample_to_polar(std::span<const TopoPoint> cartesian_points,
                                                 CurvatureKind kind = CurvatureKind::Plain);

}  // namespace veltra::formats
