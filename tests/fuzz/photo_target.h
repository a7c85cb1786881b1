#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "photos/file_types.h"
#include "photos/photo_metadata.h"

namespace veltra::fuzz {

// Feeds arbitrary bytes to the removal of a photo's metadata. An input that fails becomes a case of
// photo_metadata_test.cpp.
struct PhotoTarget {
  static constexpr std::string_view kName = "photo";

  // A rotated progressive JPEG with a colour profile's header, and a comment and a table between its
  // scans. The fuzzer learns the other formats' signatures from the comparisons that it sees.
  static std::string seed() {
    using namespace std::literals;
    return "\xFF\xD8\xFF\xE1\0\x1C"
           "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06"
           "\xFF\xE2\0\x10ICC_PROFILE\0\x01\x01"
           "\xFF\xC2\0\x0B\x08\0\x01\0\x01\x01\x01\x11\0"
           "\xFF\xDA\0\x08\x01\x01\0\0\x3F\0scan\xFF\0\xFF\xD0"
           "\xFF\xFE\0\x04Lea\xFF\xC4\0\x14\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0x"
           "\xFF\xDA\0\x08\x01\x01\0\0\x3F\0scan\xFF\xD9"s;
  }

  static std::optional<std::string> find_fault(std::string_view input) {
    constexpr std::size_t kRotationBytes = 36;
    const std::optional<std::string> clean = strip_photo_metadata(input);
    if (!clean) return std::nullopt;
    if (clean->size() > input.size() + kRotationBytes) return "the photo grew";
    if (sniff_file_type(*clean)->kind != sniff_file_type(input)->kind) return "the photo changed its format";
    if (strip_photo_metadata(*clean) != clean) return "a second cleaning changes the photo";
    return std::nullopt;
  }
};

}  // namespace veltra::fuzz
