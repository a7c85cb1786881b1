#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltra {

// A JPEG, PNG or WebP file without what could tell the person, the place or the device: EXIF, XMP,
// comments, texts, times, and whatever follows the picture. The pixels, the colour profile and a JPEG's
// rotation stay. Nothing for another format, or for a file whose structure is broken.
std::optional<std::string> strip_photo_metadata(std::string_view bytes);

}  // namespace veltra
