#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace veltra {

// An SVG document of at least 240 pixels square, in which each module is a whole number of pixels.
Result<std::string> qr_code_svg(std::string_view text);

}  // namespace veltra
