#pragma once

#include <string_view>

#include "formats/grid.h"

namespace veltra::formats {

// Reads the tagged byte stream of a Sirius or a Phoenix. Where the platform would record something else
// than the file says (the eye, the date), the grid shows what it would record and a warning tells so.
Result<TopoGrid> check_sirius_bcs(std::string_view bytes);

}  // namespace veltra::formats
