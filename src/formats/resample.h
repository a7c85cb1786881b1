#pragma once

#include <span>
#include <vector>

#include "base/result.h"
#include "formats/grid.h"

namespace veltra::formats {

struct PolarSamples {
  std::vector<TopoPoint> points;
  double cell_size = 0;  // mm, the diagonal of a cell of the x/y grid
};

// Samples an x/y grid bilinearly on 256 meridians, with a ring every 0.1 mm, meridian by meridian and
// outwards. Either index may be the one that runs along x. No point comes out of a grid that cannot be
// mapped or that reaches beyond 100 mm; indices that are absurdly large fail.
Result<PolarSamples> resample_to_polar(std::span<const TopoPoint> cartesian_points);

}  // namespace veltra::formats
