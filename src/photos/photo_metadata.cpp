#include "photos/photo_metadata.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "photos/colour_profile.h"
#include "photos/file_types.h"

// What is kept is listed, and all the rest goes: a segment or a chunk of a kind unknown here may hold
// anything, wherever it stands in the file.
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

std::string big_endian_32(Offset value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// ---- JPEG

enum JpegMarker : std::uint8_t {
  kStuffing = 0x00,
  kFirstFrame = 0xC0,
  kCodingExtension = 0xC8,  // Reserved: no picture uses it.
  kLastFrame = 0xCF,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantisationTables = 0xDB,
  kNumberOfLines = 0xDC,
  kRestartInterval = 0xDD,
  kApp0 = 0xE0,
  kApp1 = 0xE1,
  kApp2 = 0xE2,
  kApp14 = 0xEE,  // Tells how the colours are coded.
  kFill = 0xFF,
};

// Frame headers, Huffman and arithmetic coding tables, quantisation tables, restart interval, line count
// and scans: what a decoder reads to draw the picture.
bool draws_the_picture(Offset marker) {
  const bool frame_or_coding = marker >= kFirstFrame && marker <= kLastFrame && marker != kCodingExtension;
  return frame_or_coding || marker == kQuantisationTables || marker == kNumberOfLines ||
         marker == kRestartInterval || marker == kStartOfScan;
}

constexpr std::string_view kExifHeader = "Exif\0\0"sv;
constexpr std::string_view kIccHeader = "ICC_PROFILE\0"sv;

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

std::string jpeg_segment(std::uint8_t marker, std::string_view payload) {
  const Offset length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length)}
      .append(payload);
}

// An EXIF segment that holds the orientation alone. An upright picture needs none.
std::string orientation_segment(Offset orientation) {
  if (orientation < 2 || orientation > 8) return {};
  std::string exif(kExifHeader);
  exif += "MM\0\x2A\0\0\0\x08\0\x01"sv;  // Big-endian; one directory, at 8, of one entry.
  exif += "\x01\x12\0\x03\0\0\0\x01"sv;  // The orientation, one 16-bit number.
  exif += {'\0', static_cast<char>(orientation), '\0', '\0'};
  exif += "\0\0\0\0"sv;  // No next directory.
  return jpeg_segment(kApp1, exif);
}

// The JFIF header without its thumbnail, which may show the picture as it was before it was cut.
std::optional<std::string> bare_jfif(std::string_view payload) {
  constexpr std::string_view kJfif = "JFIF\0"sv;
  constexpr std::size_t kFields = 7;  // Version, density unit, horizontal and vertical density.
  if (!payload.starts_with(kJfif) || payload.size() < kJfif.size() + kFields + 2) return std::nullopt;
  return jpeg_segment(kApp0, std::string(payload.substr(0, kJfif.size() + kFields)) + "\0\0"s);
}

// The colour transform of an Adobe segment, in its fixed 12 bytes.
std::optional<std::string> bare_adobe(std::string_view payload) {
  constexpr std::size_t kSize = 12;
  if (!payload.starts_with("Adobe") || payload.size() < kSize) return std::nullopt;
  return jpeg_segment(kApp14, payload.substr(0, kSize));
}

// The parts of an ICC profile, which a decoder joins in the order of their numbers.
struct IccPart {
  std::size_t number;
  std::size_t count;
  std::string_view data;
};

bool is_whole_profile(std::vector<IccPart> parts) {
  std::ranges::sort(parts, {}, &IccPart::number);
  std::string profile;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (parts[index].number != index + 1 || parts[index].count != parts.size()) return false;
    profile += parts[index].data;
  }
  return is_colour_profile(profile);
}

// What comes before the first scan, once cleaned.
class JpegHeader {
 public:
  void add(Offset marker, std::string_view segment) {
    const std::string_view payload = segment.substr(4);
    if (marker == kApp1 && !orientation_) {
      orientation_ = exif_orientation(payload);
    } else if (marker == kApp0 && !has_jfif_) {
      add_rewritten(bare_jfif(payload), has_jfif_);
    } else if (marker == kApp14 && !has_adobe_) {
      add_rewritten(bare_adobe(payload), has_adobe_);
    } else if (marker == kApp2 && payload.starts_with(kIccHeader) &&
               payload.size() >= kIccHeader.size() + 2) {
      const auto at = [&](std::size_t i) {
        return static_cast<std::uint8_t>(payload[kIccHeader.size() + i]);
      };
      icc_parts_.push_back({at(0), at(1), payload.substr(kIccHeader.size() + 2)});
      segments_.push_back({std::string(segment), true});
    } else if (draws_the_picture(marker)) {
      segments_.push_back({std::string(segment), false});
    }
  }

  std::string cleaned() const {
    const bool keeps_profile = !icc_parts_.empty() && is_whole_profile(icc_parts_);
    std::string header = "\xFF\xD8" + orientation_segment(orientation_.value_or(1));
    for (const auto& [segment, is_profile] : segments_) {
      if (!is_profile || keeps_profile) header += segment;
    }
    return header;
  }

 private:
  void add_rewritten(const std::optional<std::string>& segment, bool& added) {
    if (!segment) return;
    segments_.push_back({*segment, false});
    added = true;
  }

  struct Kept {
    std::string segment;
    bool is_profile;
  };
  std::vector<Kept> segments_;
  std::vector<IccPart> icc_parts_;
  std::optional<Offset> orientation_;
  bool has_jfif_ = false;
  bool has_adobe_ = false;
};

// From the first start-of-scan marker through the end-of-image marker, all of it when the file is cut
// short, without the segments that do not draw: a progressive picture has tables between its scans, and
// anything else may stand there too.
std::string scans_of(std::string_view jpeg) {
  std::string scans;
  Offset kept_from = 0;
  for (Offset at = 0; (at = jpeg.find('\xFF', at)) < jpeg.size() - 1;) {
    const Offset marker_start = at;
    while (number_at(jpeg, at + 1, 1) == kFill) ++at;
    const std::optional<Offset> marker = number_at(jpeg, at + 1, 1);
    if (!marker) break;
    if (marker == kEndOfImage) return scans.append(jpeg.substr(kept_from, at + 2 - kept_from));
    if (marker == kStuffing || (marker >= kFirstRestart && marker <= kLastRestart)) {
      at += 2;
      continue;
    }
    if (at + 4 > jpeg.size()) break;
    const Offset end = at + 2 + std::max<Offset>(*number_at(jpeg, at + 2, 2), 2);
    if (!draws_the_picture(*marker)) {
      scans.append(jpeg.substr(kept_from, marker_start - kept_from));
      kept_from = std::min<Offset>(end, jpeg.size());
    }
    at = end;
  }
  return scans.append(jpeg.substr(std::min<Offset>(kept_from, jpeg.size())));
}

std::optional<std::string> strip_jpeg(std::string_view jpeg) {
  JpegHeader header;
  for (Offset at = 2; number_at(jpeg, at, 1) == kFill;) {
    while (number_at(jpeg, at + 1, 1) == kFill) ++at;
    const std::optional<Offset> marker = number_at(jpeg, at + 1, 1);
    if (marker == kStartOfScan) return header.cleaned() + scans_of(jpeg.substr(at));

    const Offset length = number_at(jpeg, at + 2, 2).value_or(0);
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    header.add(*marker, jpeg.substr(at, 2 + length));
    at += 2 + length;
  }
  return std::nullopt;
}

// ---- PNG

struct PngChunkRule {
  std::string_view type;
  Offset min_size;
  Offset max_size;
};

// The critical chunks, and the colour information that changes how the pixels look. Those of a fixed
// size are kept only at that size.
constexpr PngChunkRule kDrawingChunks[] = {
    {"IHDR", 13, 13}, {"PLTE", 3, 768}, {"tRNS", 1, 256}, {"gAMA", 4, 4},          {"cHRM", 32, 32},
    {"sRGB", 1, 1},   {"sBIT", 1, 4},   {"cICP", 4, 4},   {"IDAT", 0, UINT32_MAX},
};

std::string png_chunk(std::string_view type, std::string_view data) {
  std::string chunk = big_endian_32(data.size()).append(type).append(data);
  const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  return chunk + big_endian_32(crc32_z(0, typed, chunk.size() - 4));
}

// The profile under a name of no meaning, since the name is free text; nothing when the profile is
// not one.
std::optional<std::string> bare_png_profile(std::string_view data) {
  constexpr std::size_t kMaxNameSize = 79;
  const std::size_t name_end = data.find('\0');
  if (name_end == 0 || name_end > kMaxNameSize || name_end + 1 >= data.size() || data[name_end + 1] != 0) {
    return std::nullopt;
  }
  const std::string_view compressed = data.substr(name_end + 2);
  const std::optional<std::string> profile = inflate_profile(compressed);
  if (!profile || !is_colour_profile(*profile)) return std::nullopt;
  return png_chunk("iCCP", "ICC profile\0\0"s.append(compressed));
}

std::optional<std::string> strip_png(std::string_view png) {
  std::string clean(png.substr(0, 8));
  bool has_profile = false;
  for (Offset at = 8; at + 8 <= png.size();) {
    const Offset size = 12 + *number_at(png, at, 4);  // With the length, the type and the checksum.
    if (at + size > png.size()) break;
    const std::string_view type = png.substr(at + 4, 4);
    const std::string_view chunk = png.substr(at, size);
    at += size;

    const auto* rule = std::ranges::find(kDrawingChunks, type, &PngChunkRule::type);
    if (rule != std::end(kDrawingChunks)) {
      if (size - 12 >= rule->min_size && size - 12 <= rule->max_size) clean += chunk;
    } else if (type == "iCCP" && !has_profile) {
      const std::optional<std::string> profile = bare_png_profile(chunk.substr(8, size - 12));
      has_profile = profile.has_value();
      clean += profile.value_or("");
    }
    if (type == "IEND") return clean + png_chunk("IEND", "");  // Whatever it declared, it holds nothing.
  }
  return std::nullopt;
}

// ---- WebP

struct WebPChunk {
  std::string_view type;
  std::string_view payload;
};

// Nothing when a chunk declares more than there is; bytes too few to make a chunk header end the walk.
std::optional<std::vector<WebPChunk>> webp_chunks(std::string_view bytes) {
  std::vector<WebPChunk> chunks;
  for (Offset at = 0; at + 8 <= bytes.size();) {
    const Offset size = *number_at(bytes, at + 4, 4, endian::little);
    if (at + 8 + size > bytes.size()) return std::nullopt;
    chunks.push_back({bytes.substr(at, 4), bytes.substr(at + 8, size)});
    at += 8 + size + size % 2;
  }
  return chunks;
}

std::string webp_chunk(std::string_view type, std::string_view payload) {
  const Offset size = payload.size();
  std::string chunk(type);
  for (unsigned i = 0; i < 4; ++i) chunk += static_cast<char>(size >> 8 * i);
  return chunk.append(payload).append(size % 2, '\0');
}

bool is_picture_chunk(std::string_view type) {
  return type == "VP8 " || type == "VP8L" || type == "ALPH";
}

// An animation frame: its position and timing, then its picture's chunks.
std::optional<std::string> bare_frame(std::string_view payload) {
  constexpr std::size_t kFrameHeader = 16;
  if (payload.size() < kFrameHeader) return std::nullopt;
  const auto chunks = webp_chunks(payload.substr(kFrameHeader));
  if (!chunks) return std::nullopt;
  std::string frame(payload.substr(0, kFrameHeader));
  for (const auto& [type, data] : *chunks) {
    if (is_picture_chunk(type)) frame += webp_chunk(type, data);
  }
  return webp_chunk("ANMF", frame);
}

std::optional<std::string> strip_webp(std::string_view webp) {
  constexpr char kIccFlag = 0x20;
  constexpr char kExifAndXmpFlags = 0x0C;
  const auto chunks = webp_chunks(webp.substr(12));
  if (!chunks) return std::nullopt;
  const bool keeps_profile = std::ranges::any_of(*chunks, [](const WebPChunk& chunk) {
    return chunk.type == "ICCP" && is_colour_profile(chunk.payload);
  });

  constexpr std::size_t kFeaturesSize = 10;  // Flags, then the canvas size.
  constexpr std::size_t kAnimationSize = 6;  // Background colour and loop count.
  std::string body;
  bool has_profile = false;
  for (const auto& [type, payload] : *chunks) {
    if (type == "VP8X" && payload.size() == kFeaturesSize) {
      std::string features(payload);
      features[0] &= static_cast<char>(~kExifAndXmpFlags & ~(keeps_profile ? 0 : kIccFlag));
      body += webp_chunk(type, features);
    } else if (type == "ICCP" && !has_profile && is_colour_profile(payload)) {
      body += webp_chunk(type, payload);
      has_profile = true;
    } else if (type == "ANMF") {
      body += bare_frame(payload).value_or("");
    } else if (is_picture_chunk(type) || (type == "ANIM" && payload.size() == kAnimationSize)) {
      body += webp_chunk(type, payload);
    }
  }

  const Offset riff_size = body.size() + 4;
  if (riff_size > UINT32_MAX) return std::nullopt;
  std::string clean = "RIFF";
  for (unsigned i = 0; i < 4; ++i) clean += static_cast<char>(riff_size >> 8 * i);
  return clean.append("WEBP").append(body);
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
