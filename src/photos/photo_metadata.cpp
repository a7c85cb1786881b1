#include "photos/photo_metadata.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "photos/file_types.h"

namespace veltra {
namespace {

using namespace std::literals;
using std::endian;

// Wide enough for a position plus any length that a file declares.
using Offset = std::uint64_t;

// Nothing when the number does not lie wholly inside the bytes.
std::optional<Offset> number_at(std::string_view bytes, Offset at, unsigned width,
                                endian order = endian::big) {
  if (at + width > bytes.size()) return std::nullopt;
  Offset value = 0;
  for (unsigned i = 0; i < width; ++i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + (order == endian::big ? i : width - 1 - i)]);
  }
  return value;
}

enum JpegMarker : std::uint8_t {
  kStuffing = 0x00,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kApp1 = 0xE1,
  kApp2 = 0xE2,
  kApp14 = 0xEE,  // Tells how the colours are coded.
  kApp15 = 0xEF,
  kComment = 0xFE,
  kFill = 0xFF,
};

constexpr std::string_view kExifHeader = "Exif\0\0"sv;

std::optional<Offset> exif_orientation(std::string_view payload) {
  constexpr Offset kOrientationTag = 0x0112;
  constexpr Offset kEntrySize = 12;
  if (!payload.starts_with(kExifHeader)) return std::nullopt;
  const std::string_view tiff = payload.substr(kExifHeader.size());
  if (!tiff.starts_with("MM") && !tiff.starts_with("II")) return std::nullopt;
  const endian order = tiff.starts_with("MM") ? endian::big : endian::little;

  const std::optional<Offset> directory = number_at(tiff, 4, 4, order);
  if (!directory) return std::nullopt;
  const Offset count = number_at(tiff, *directory, 2, order).value_or(0);
  for (Offset index = 0; index < count; ++index) {
    const Offset entry = *directory + 2 + index * kEntrySize;
    const std::optional<Offset> tag = number_at(tiff, entry, 2, order);
    if (!tag) break;
    if (*tag == kOrientationTag) return number_at(tiff, entry + 8, 2, order);
  }
  return std::nullopt;
}

// An EXIF segment that holds the orientation alone. An upright picture needs none.
std::string orientation_segment(Offset orientation) {
  if (orientation < 2 || orientation > 8) return {};
  std::string segment = "\xFF\xE1\0\x22"s;
  segment += kExifHeader;
  segment += "MM\0\x2A\0\0\0\x08\0\x01"sv;  // Big-endian; one directory, at 8, of one entry.
  segment += "\x01\x12\0\x03\0\0\0\x01"sv;  // The orientation, one 16-bit number.
  segment += {'\0', static_cast<char>(orientation), '\0', '\0'};
  segment += "\0\0\0\0"sv;  // No next directory.
  return segment;
}

bool is_needed_to_draw(Offset marker, std::string_view payload) {
  if (marker == kApp2) return payload.starts_with("ICC_PROFILE\0"sv);
  if (marker >= kApp1 && marker <= kApp15) return marker == kApp14;
  return marker != kComment;
}

// From a start-of-scan marker through the end-of-image marker; all of it when the file is cut short.
std::string_view through_end_of_image(std::string_view scan) {
  Offset at = 0;
  while ((at = scan.find('\xFF', at)) < scan.size() - 1) {
    const auto marker = static_cast<std::uint8_t>(scan[at + 1]);
    if (marker == kEndOfImage) return scan.substr(0, at + 2);
    if (marker == kFill) {
      at += 1;
    } else if (marker == kStuffing || (marker >= kFirstRestart && marker <= kLastRestart)) {
      at += 2;
    } else {
      at += 2 + std::max<Offset>(number_at(scan, at + 2, 2).value_or(0), 2);
    }
  }
  return scan;
}

std::optional<std::string> strip_jpeg(std::string_view jpeg) {
  std::string kept;
  std::optional<Offset> orientation;
  for (Offset at = 2; number_at(jpeg, at, 1) == kFill;) {
    while (number_at(jpeg, at + 1, 1) == kFill) ++at;
    const std::optional<Offset> marker = number_at(jpeg, at + 1, 1);
    if (marker == kStartOfScan) {
      return ("\xFF\xD8" + orientation_segment(orientation.value_or(1)) + kept)
          .append(through_end_of_image(jpeg.substr(at)));
    }

    const Offset length = number_at(jpeg, at + 2, 2).value_or(0);
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    const std::string_view segment = jpeg.substr(at, 2 + length);
    const std::string_view payload = segment.substr(4);
    if (marker == kApp1 && !orientation) orientation = exif_orientation(payload);
    if (is_needed_to_draw(*marker, payload)) kept += segment;
    at += segment.size();
  }
  return std::nullopt;
}

std::optional<std::string> strip_png(std::string_view png) {
  constexpr std::string_view kDropped[] = {"eXIf", "tEXt", "iTXt", "zTXt", "tIME"};
  std::string clean(png.substr(0, 8));
  for (Offset at = 8; at + 8 <= png.size();) {
    const Offset size = 12 + *number_at(png, at, 4);  // With the length, the type and the checksum.
    if (at + size > png.size()) break;
    const std::string_view type = png.substr(at + 4, 4);
    if (std::ranges::count(kDropped, type) == 0) clean += png.substr(at, size);
    if (type == "IEND") return clean;
    at += size;
  }
  return std::nullopt;
}

std::optional<std::string> strip_webp(std::string_view webp) {
  constexpr int kExifAndXmpFlags = 0x0C;
  std::string clean(webp.substr(0, 12));
  for (Offset at = 12; at + 8 <= webp.size();) {
    const std::string_view type = webp.substr(at, 4);
    const Offset length = *number_at(webp, at + 4, 4, endian::little);
    if (at + 8 + length > webp.size()) return std::nullopt;
    const std::string_view chunk = webp.substr(at, 8 + length + length % 2);
    at += chunk.size();
    if (type == "EXIF" || type == "XMP ") continue;

    const std::size_t payload = clean.size() + 8;
    clean += chunk;
    if (type == "VP8X" && length > 0) clean[payload] &= ~kExifAndXmpFlags;
  }

  const Offset riff_size = clean.size() - 8;
  if (riff_size > UINT32_MAX) return std::nullopt;
  for (unsigned i = 0; i < 4; ++i) clean[4 + i] = static_cast<char>(riff_size >> 8 * i);
  return clean;
}

}  // namespace

std::optional<std::string> strip_photo_metadata(std::string_view bytes) {
  const std::optional<FileType> type = sniff_file_type(bytes);
  if (!type) return std::nullopt;
  switch (type->kind) {
    case FileKind::Jpeg:
      return strip_jpeg(bytes);
    case FileKind::Png:
      return strip_png(bytes);
    case FileKind::WebP:
      return strip_webp(bytes);
    default:
      return std::nullopt;
  }
}

}  // namespace veltra
