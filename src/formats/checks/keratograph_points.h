#pragma once

#include <string_view>

#include "formats/grid.h"

namespace veltra::formats {

// Merges the texts of a curvature file and of an elevation file, either of which may be empty, on a polar
// grid with a ring every 0.1 mm. Warns of points that fall outside it, and fails when none is left.
Result<> place_keratograph_points(std::string_view curvature_text, std::string_view elevation_text,
                                  TopoGrid& grid);

}  // namespace veltra::formats
