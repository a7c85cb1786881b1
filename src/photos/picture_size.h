#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/files.h"
#include "base/result.h"

// The size that a picture declares in its header, read without decoding it: a file of a few kilobytes may
// unfold into billions of pixels, and hold a processor for a minute wherever it is drawn. Any thread.
namespace veltra {

// Far above any camera's or screen's picture.
constexpr std::uint64_t kMaxPicturePixels = 100'000'000;

struct PictureSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// As a JPEG (its frame header, found as a decoder finds it), a PNG, a WebP, a GIF (its screen, or its first
// frame where that is larger) or a BMP declares it. Nothing for other bytes, or for a header cut short.
std::optional<PictureSize> declared_picture_size(std::string_view bytes);

// Fails, with a text for the user, when the picture has more than kMaxPicturePixels.
Result<> check_picture_pixels(const PictureSize& size);

// The same for the size that the bytes declare. Bytes that declare none pass: no decoder draws them.
Result<> check_picture_size(std::string_view bytes);

// The same for a file, of which only as much is read as its header needs. A file that cannot be read
// passes, as it cannot be drawn either.
Result<> check_picture_file(const fs::path& file);

}  // namespace veltra
