#include "photos/photo_metadata.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "photos/byte_numbers.h"
#include "photos/colour_profile.h"
#include "photos/file_types.h"

// What is kept is listed, and all the rest goes: a segment or a chunk of a kind unknown here may hold
// anything, wherever it stands in the file.
namespace veltra {
namespace {

using namespace std::literals;
using std::endian;

std::string big_endian_32(Offset value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// ---- JPEG

enum JpegMarker : std::uint8_t {
  kStuffing = 0x00,
  kFirstFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kCodingExtension = 0xC8,  // Reserved: no picture uses it.
  kArithmeticConditioning = 0xCC,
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

// Whether a segment that draws holds its fields and tables and nothing besides, which no decoder would
// read and anything could fill.
bool holds_only_its_structure(Offset marker, std::string_view payload) {
  const auto byte = [&](Offset at) { return number_at(payload, at, 1).value_or(0); };
  const Offset size = payload.size();
  switch (marker) {
    case kHuffmanTables:
      for (Offset at = 0; at < size;) {
        Offset values = 0;
        for (Offset length = 1; length <= 16; ++length) values += byte(at + length);
        at += 17 + values;
        if (at > size) return false;
      }
      return true;
    case kQuantisationTables:
      for (Offset at = 0; at < size;) {
        const Offset precision = byte(at) >> 4;  // Eight or sixteen bits a value.
        at += 1 + (precision + 1) * 64;
        if (precision > 1 || at > size) return false;
      }
      return true;
    case kArithmeticConditioning:
      return size % 2 == 0;
    case kNumberOfLines:
    case kRestartInterval:
      return size == 2;
    case kStartOfScan:
      return size >= 1 && size == 4 + 2 * byte(0);  // Per component, its id and tables; then the bands.
    default:  // A frame header: precision, height, width, then per component its id, sampling and table.
      return size >= 6 && size == 6 + 3 * byte(5);
  }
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

// The profile's segments in the order of the input, cleaned of its texts; nothing unless the parts make
// one whole profile.
std::optional<std::vector<std::string>> profile_segments(const std::vector<IccPart>& parts) {
  std::vector<IccPart> in_order = parts;
  std::ranges::sort(in_order, {}, &IccPart::number);
  std::string profile;
  for (std::size_t index = 0; index < in_order.size(); ++index) {
    if (in_order[index].number != index + 1 || in_order[index].count != in_order.size()) return std::nullopt;
    profile += in_order[index].data;
  }
  if (!is_colour_profile(profile)) return std::nullopt;

  const std::string clean = without_profile_texts(std::move(profile));
  std::vector<std::size_t> starts(in_order.size() + 1, 0);
  for (std::size_t index = 0; index < in_order.size(); ++index) {
    starts[index + 1] = starts[index] + in_order[index].data.size();
  }
  std::vector<std::string> segments;
  for (const IccPart& part : parts) {
    const std::string_view data = std::string_view(clean).substr(starts[part.number - 1], part.data.size());
    segments.push_back(jpeg_segment(kApp2, std::string(kIccHeader) + static_cast<char>(part.number) +
                                               static_cast<char>(part.count) + std::string(data)));
  }
  return segments;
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
      segments_.push_back({"", icc_parts_.size()});
    } else if (draws_the_picture(marker)) {
      segments_.push_back({std::string(segment), 0});
    }
  }

  std::string cleaned() const {
    const auto profile = profile_segments(icc_parts_);
    std::string header = "\xFF\xD8" + orientation_segment(orientation_.value_or(1));
    for (const auto& [segment, profile_part] : segments_) {
      if (profile_part == 0) {
        header += segment;
      } else if (profile) {
        header += (*profile)[profile_part - 1];
      }
    }
    return header;
  }

 private:
  void add_rewritten(const std::optional<std::string>& segment, bool& added) {
    if (!segment) return;
    segments_.push_back({*segment, 0});
    added = true;
  }

  struct Kept {
    std::string segment;
    std::size_t profile_part;  // From 1 in the order of the input; 0 for another segment.
  };
  std::vector<Kept> segments_;
  std::vector<IccPart> icc_parts_;
  std::optional<Offset> orientation_;
  bool has_jfif_ = false;
  bool has_adobe_ = false;
};

// From the first start-of-scan marker through the end-of-image marker, all of it when the file is cut
// short, without the segments that do not draw: a progressive picture has tables between its scans, and
// anything else may stand there too. Nothing when a segment that draws holds more than it should.
std::optional<std::string> scans_of(std::string_view jpeg) {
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
    if (draws_the_picture(*marker) && end <= jpeg.size() &&
        !holds_only_its_structure(*marker, jpeg.substr(at + 4, end - at - 4))) {
      return std::nullopt;
    }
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
    if (marker == kStartOfScan) {
      const std::optional<std::string> scans = scans_of(jpeg.substr(at));
      if (!scans) return std::nullopt;
      return header.cleaned() + *scans;
    }

    const Offset length = number_at(jpeg, at + 2, 2).value_or(0);
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    if (draws_the_picture(*marker) && !holds_only_its_structure(*marker, jpeg.substr(at + 4, length - 2))) {
      break;
    }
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

std::optional<std::string> deflated(std::string_view data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                data.size(), Z_BEST_COMPRESSION) != Z_OK) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

// The profile under a name of no meaning, since the name is free text, and without its own texts;
// nothing when the profile is not one.
std::optional<std::string> bare_png_profile(std::string_view data) {
  constexpr std::size_t kMaxNameSize = 79;
  const std::size_t name_end = data.find('\0');
  if (name_end == 0 || name_end > kMaxNameSize || name_end + 1 >= data.size() || data[name_end + 1] != 0) {
    return std::nullopt;
  }
  const std::string_view compressed = data.substr(name_end + 2);
  const std::optional<std::string> profile = inflate_profile(compressed);
  if (!profile || !is_colour_profile(*profile)) return std::nullopt;
  const std::string clean = without_profile_texts(*profile);
  if (clean == *profile) return png_chunk("iCCP", "ICC profile\0\0"s.append(compressed));
  // Not longer than it was, so that the photo does not grow: a profile that another compressor packed
  // tighter than this one can goes instead.
  const std::optional<std::string> packed = deflated(clean);
  if (!packed || packed->size() > compressed.size()) return std::nullopt;
  return png_chunk("iCCP", "ICC profile\0\0"s.append(*packed));
}

// Bytes of the filtered rows that a picture's header calls for, each row led by its filter; nothing for a
// header that no decoder takes.
std::optional<Offset> png_picture_size(std::string_view header) {
  constexpr std::uint8_t kChannels[] = {1, 0, 3, 1, 2, 0, 4};  // By colour type; 0 for none.
  const Offset width = *number_at(header, 0, 4);
  const Offset height = *number_at(header, 4, 4);
  const Offset depth = *number_at(header, 8, 1);
  const Offset colour = *number_at(header, 9, 1);
  const Offset interlaced = *number_at(header, 12, 1);
  if (colour >= std::size(kChannels) || kChannels[colour] == 0 || interlaced > 1) return std::nullopt;
  const Offset bits = depth * kChannels[colour];
  const auto rows = [&](Offset columns, Offset lines) {
    return columns == 0 ? 0 : lines * (1 + (columns * bits + 7) / 8);
  };
  if (interlaced == 0) return rows(width, height);
  // The seven passes, each a grid that starts at (x, y) and steps by (dx, dy).
  constexpr Offset kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  Offset size = 0;
  for (const auto& [x, y, dx, dy] : kPasses) {
    size += rows((width + dx - 1 - x) / dx, (height + dy - 1 - y) / dy);
  }
  return size;
}

// Whether the picture's compressed rows are all that the stream holds: nothing after its end, and no
// more rows than the header calls for, where any bytes could hide.
bool holds_only_the_picture(std::string_view header, std::string_view stream) {
  const std::optional<Offset> expected = png_picture_size(header);
  if (!expected) return false;
  z_stream inflater{};
  if (inflateInit(&inflater) != Z_OK) return false;
  inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  inflater.avail_in = static_cast<uInt>(std::min<std::size_t>(stream.size(), UINT32_MAX));
  int status = Z_OK;
  Offset inflated = 0;
  char buffer[16384];
  while (status == Z_OK && inflated <= *expected) {
    inflater.next_out = reinterpret_cast<Bytef*>(buffer);
    inflater.avail_out = sizeof buffer;
    status = inflate(&inflater, Z_NO_FLUSH);
    inflated += sizeof buffer - inflater.avail_out;
  }
  const bool exact = status == Z_STREAM_END && inflater.avail_in == 0 && stream.size() <= UINT32_MAX &&
                     inflated == *expected;
  inflateEnd(&inflater);
  return exact;
}

std::optional<std::string> strip_png(std::string_view png) {
  std::string clean(png.substr(0, 8));
  bool has_profile = false;
  std::string_view header;
  std::string pixels;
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
    if (type == "IHDR" && header.empty()) header = chunk.substr(8, size - 12);
    if (type == "IDAT") pixels += chunk.substr(8, size - 12);
    if (type == "IEND") {
      if (header.size() != 13 || !holds_only_the_picture(header, pixels)) return std::nullopt;
      return clean + png_chunk("IEND", "");  // Whatever it declared, it holds nothing.
    }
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
  constexpr char kKeptFlags = 0x32;  // Profile, transparency, animation; not EXIF, XMP nor reserved bits.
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
      features[0] &= static_cast<char>(kKeptFlags & ~(keeps_profile ? 0 : kIccFlag));
      features.replace(1, 3, 3, '\0');  // Reserved.
      body += webp_chunk(type, features);
    } else if (type == "ICCP" && !has_profile && is_colour_profile(payload)) {
      body += webp_chunk(type, without_profile_texts(std::string(payload)));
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
