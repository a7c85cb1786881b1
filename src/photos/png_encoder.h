#pragma once

#include <string>

#include "base/result.h"
#include "host/host.h"

namespace veltra {

// The bytes of a PNG file of the picture: 8 bits a channel with alpha, not interlaced. Reads the first
// width * height * 4 bytes of its pixels, which the caller has checked are there. A failure is the
// compressor's, or a size that the format cannot hold.
Result<std::string> encode_png(const RgbaImage& image);

}  // namespace veltra
