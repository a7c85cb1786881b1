#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltra {

// A JPEG, PNG or WebP file with only what draws its picture: the coded pixels and their tables, a colour
// profile whose structure holds every byte of it, and a JPEG's rotation. Every other segment or chunk goes
// wherever it stands (EXIF, XMP, comments, texts, times, thumbnails, private ones), and so does whatever
// follows the picture. At most 36 bytes longer than the file, for the rotation. Nothing for another
// format, or for a file whose structure is broken.
std::optional<std::string> strip_photo_metadata(std::string_view bytes);

}  // namespace veltra
