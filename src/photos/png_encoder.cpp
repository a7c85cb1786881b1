#include "photos/png_encoder.h"

#include <png.h>

#include <cstdint>

namespace veltra {

Result<std::string> encode_png(const RgbaImage& image) {
  // Also keeps the bound below from overflowing.
  constexpr std::size_t kMaxSide = 0x7FFFFFFF;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      image.width > SIZE_MAX / 4 / image.height) {
    return fail("dimensions {} x {} hors format", image.width, image.height);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;

  // Written once into room for the worst case, then cut to its size.
  std::string out(PNG_IMAGE_PNG_SIZE_MAX(png), '\0');
  png_alloc_size_t size = out.size();
  const bool written = png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr);
  if (!written) {
    const std::string reason = png.message;
    png_image_free(&png);
    return fail("{}", reason);
  }
  out.resize(size);
  return out;
}

}  // namespace veltra
