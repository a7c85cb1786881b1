#include "photos/picture_size.h"

#include <algorithm>

#include "photos/byte_numbers.h"

namespace veltra {
namespace {

using std::endian;

// What a header gives: a size, none, or none yet because the bytes end before it does.
struct Declared {
  std::optional<PictureSize> size;
  bool cut_short = false;
};

constexpr Declared kNone{};
constexpr Declared kCutShort{.cut_short = true};

Declared sized(std::optional<Offset> width, std::optional<Offset> height) {
  if (!width || !height) return kCutShort;
  return {PictureSize{*width, *height}};
}

// The first frame header, C0 to CF but for the coding tables C4, C8 and CC. A decoder skips what lies
// between segments up to the next marker, and so does this.
Declared jpeg_size(std::string_view bytes) {
  constexpr Offset kStartOfScan = 0xDA;
  constexpr Offset kEndOfImage = 0xD9;
  Offset at = 2;
  while (true) {
    while (at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) != 0xFF) ++at;
    while (at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) == 0xFF) ++at;
    const std::optional<Offset> marker = number_at(bytes, at, 1);
    if (!marker) return kCutShort;
    const bool stands_alone = *marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD8);
    if (stands_alone) {
      ++at;
      continue;
    }
    if (*marker == 0x00) continue;  // A zero after FF is no marker.
    if (*marker == kStartOfScan || *marker == kEndOfImage) return kNone;
    if (*marker >= 0xC0 && *marker <= 0xCF && *marker != 0xC4 && *marker != 0xC8 && *marker != 0xCC) {
      return sized(number_at(bytes, at + 6, 2), number_at(bytes, at + 4, 2));
    }
    const std::optional<Offset> length = number_at(bytes, at + 1, 2);
    if (!length) return kCutShort;
    at += 1 + std::max<Offset>(*length, 2);
  }
}

Declared png_size(std::string_view bytes) {
  if (bytes.size() >= 16 && bytes.substr(12, 4) != "IHDR") return kNone;
  return sized(number_at(bytes, 16, 4), number_at(bytes, 20, 4));
}

// From the first chunk, which a decoder reads for the size: the canvas of an extended file, else the
// frame of a lossy or a lossless one.
Declared webp_size(std::string_view bytes) {
  if (bytes.size() < 16) return kCutShort;
  const std::string_view chunk = bytes.substr(12, 4);
  const auto le = [&](Offset at, unsigned width) { return number_at(bytes, at, width, endian::little); };
  const auto plus_one = [](std::optional<Offset> value) { return value ? std::optional(*value + 1) : value; };
  if (chunk == "VP8X") return sized(plus_one(le(24, 3)), plus_one(le(27, 3)));
  if (chunk == "VP8 ") {  // After the frame's tag and start code; the two top bits scale it.
    const std::optional<Offset> width = le(26, 2);
    const std::optional<Offset> height = le(28, 2);
    if (!width || !height) return kCutShort;
    return {PictureSize{*width & 0x3FFF, *height & 0x3FFF}};
  }
  if (chunk == "VP8L") {
    const std::optional<Offset> packed = le(21, 4);
    if (!packed) return kCutShort;
    return sized((*packed & 0x3FFF) + 1, (*packed >> 14 & 0x3FFF) + 1);
  }
  return kNone;
}

// The logical screen, grown to the first frame, as a decoder that follows the frames grows it.
Declared gif_size(std::string_view bytes) {
  const auto le16 = [&](Offset at) { return number_at(bytes, at, 2, endian::little); };
  const Declared screen = sized(le16(6), le16(8));
  const std::optional<Offset> flags = number_at(bytes, 10, 1);
  if (!screen.size || !flags) return kCutShort;
  Offset at = 13 + (*flags & 0x80 ? 3 * (Offset{2} << (*flags & 7)) : 0);
  while (true) {
    const std::optional<Offset> block = number_at(bytes, at, 1);
    if (!block) return kCutShort;
    if (*block == 0x2C) {
      const auto left = le16(at + 1), top = le16(at + 3), width = le16(at + 5), height = le16(at + 7);
      if (!left || !top || !width || !height) return kCutShort;
      return {PictureSize{std::max(screen.size->width, *left + *width),
                          std::max(screen.size->height, *top + *height)}};
    }
    if (*block != 0x21) return screen;  // The trailer, or what no decoder reads further.
    for (at += 2;;) {                   // The extension's label, then its sub-blocks up to an empty one.
      const std::optional<Offset> length = number_at(bytes, at, 1);
      if (!length) return kCutShort;
      at += 1 + *length;
      if (*length == 0) break;
    }
  }
}

// A height below zero says that the rows run from the top.
Declared bmp_size(std::string_view bytes) {
  const auto le = [&](Offset at, unsigned width) { return number_at(bytes, at, width, endian::little); };
  const std::optional<Offset> header = le(14, 4);
  if (!header) return kCutShort;
  if (*header == 12) return sized(le(18, 2), le(20, 2));
  const std::optional<Offset> width = le(18, 4);
  const std::optional<Offset> height = le(22, 4);
  if (!width || !height) return kCutShort;
  const auto magnitude = [](Offset value) {
    const auto signed_value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<Offset>(signed_value < 0 ? -static_cast<std::int64_t>(signed_value) : signed_value);
  };
  return {PictureSize{magnitude(*width), magnitude(*height)}};
}

Declared declared(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return jpeg_size(bytes);
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return png_size(bytes);
  if (bytes.starts_with("RIFF") && bytes.substr(8).starts_with("WEBP")) return webp_size(bytes);
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return gif_size(bytes);
  if (bytes.starts_with("BM")) return bmp_size(bytes);
  return kNone;
}

}  // namespace

std::optional<PictureSize> declared_picture_size(std::string_view bytes) {
  return declared(bytes).size;
}

Result<> check_picture_pixels(const PictureSize& size) {
  const bool fits = size.width == 0 || size.height <= kMaxPicturePixels / size.width;
  if (fits) return {};
  return fail("Image trop grande : {} × {} pixels (100 mégapixels au plus)", size.width, size.height);
}

Result<> check_picture_size(std::string_view bytes) {
  const std::optional<PictureSize> size = declared_picture_size(bytes);
  return size ? check_picture_pixels(*size) : Result<>();
}

Result<> check_picture_file(const fs::path& file) {
  constexpr std::uintmax_t kHeadBytes = 64 << 10;  // Where a camera's headers end.
  constexpr std::uintmax_t kMostBytes = 32 << 20;  // Above what may be stored as a picture.
  Result<std::string> bytes = read_file(file, kHeadBytes);
  if (bytes && declared(*bytes).cut_short && bytes->size() == kHeadBytes) bytes = read_file(file, kMostBytes);
  return bytes ? check_picture_size(*bytes) : Result<>();
}

}  // namespace veltra
