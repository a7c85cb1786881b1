#pragma once

#include <string_view>

#include "formats/grid.h"

namespace veltra::formats {

// Reads the semicolon-separated export of a Sirius or a Phoenix.
Result<TopoGrid> check_sirius_csv(std::string_view text);

}  // namespace veltra::formats
