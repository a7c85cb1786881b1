/*
 * Builds small picture headers in memory, byte by byte, and checks the size that
 * declared_picture_size reads from them, then the pixel limit with its message, and last the same
 * limit on files on disk. The builders give a header just the fields that a reader goes through on
 * its way to the size. One table of cases pairs those bytes with the expected size, or with none.
 */
#include "photos/picture_size.h"

#include <gmock/gmock.h>

#include "support/picture_headers.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

using namespace std::literals;

struct Case {
  std::string name;
  std::string bytes;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> size;
};

// The RIFF length counts what follows it: 4 bytes of "WEBP", 8 of chunk type and length, then the
// payload. The 10-byte VP8X payload below gives 22.
std::string riff_webp(const std::string& chunk, const std::string& payload) {
  return "RIFF"s + little_endian(4 + 8 + payload.size(), 4) + "WEBP" + chunk +
         little_endian(payload.size(), 4) + payload;
}

// The flags 0x81 announce a global colour table of 4 entries, which the 12 zero bytes fill. A
// reader has to step over them to reach the blocks.
std::string gif(std::uint64_t width, std::uint64_t height, const std::string& blocks) {
  return "GIF89a"s + little_endian(width, 2) + little_endian(height, 2) + "\x81\0\0"s +
         std::string(12, '\0') + blocks;
}

std::string gif_frame(std::uint64_t left, std::uint64_t top, std::uint64_t width, std::uint64_t height) {
  return "\x2C"s + little_endian(left, 2) + little_endian(top, 2) + little_endian(width, 2) +
         little_endian(height, 2) + "\0"s;
}

// A header of 12 bytes holds its sides in 2 bytes, the later kinds in 4. A negative height goes
// through its two's complement: -20000 in 4 bytes is 0xFFFFB1E0, which a reader must take as
// signed.
std::string bmp(std::uint32_t header, std::int64_t width, std::int64_t height) {
  const int width_bytes = header == 12 ? 2 : 4;
  return "BM"s + std::string(12, '\0') + little_endian(header, 4) +
         little_endian(static_cast<std::uint64_t>(width), width_bytes) +
         little_endian(static_cast<std::uint64_t>(height), width_bytes) + std::string(16, '\0');
}

TEST(PictureSize, IsReadFromTheHeaderAsADecoderReadsIt) {
  const std::string jfif = jpeg_segment(0xE0, "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s);
  // The Huffman marker 0xC4 lies among the frame markers that start at 0xC0, so a reader that took
  // that whole range for frames would stop here.
  const std::string tables = jpeg_segment(0xDB, std::string(65, '\x01')) + jpeg_segment(0xC4, "\x00"s);
  // JPEG writes the height before the width; the 640 x 480 case would show a swap.
  const auto frame = [](std::uint8_t marker, std::uint64_t width, std::uint64_t height) {
    return jpeg_segment(marker, "\x08"s + big_endian(height, 2) + big_endian(width, 2) + "\x01\x01\x11\0"s);
  };
  const std::string scan = jpeg_segment(0xDA, "\x01\x01\0\0\x3F\0"s) + "\x12\x34\xFF\xD9"s;
  // Some formats store a side less one: 59999 in VP8X means 60000, and 1919 and 1079, packed in 14
  // bits apiece, mean 1920 x 1080 in VP8L. In VP8 the top two bits are a scale, so 0xC000 | 16383
  // still reads as 16383. The GIF frame reaches 10 + 65535 = 65545 across and 20 + 65535 = 65555
  // down, past its screen of 1 x 1.
  const Case cases[] = {
      {"PNG", png_declaring(60000, 60000), {{60000, 60000}}},
      {"PNG cut in its header", png_declaring(1, 1).substr(0, 22), std::nullopt},
      {"JPEG", jpeg_declaring(4032, 3024), {{4032, 3024}}},
      {"JPEG after its tables, the Huffman one not taken for a frame",
       "\xFF\xD8"s + jfif + tables + frame(0xC0, 60000, 60000) + scan,
       {{60000, 60000}}},
      {"progressive JPEG", "\xFF\xD8"s + jfif + frame(0xC2, 640, 480) + scan, {{640, 480}}},
      {"JPEG with junk and fill bytes between segments",
       "\xFF\xD8"s + jfif + "junk\xFF\0"s + "\xFF\xFF\xFF"s + frame(0xC1, 65535, 65535) + scan,
       {{65535, 65535}}},
      {"JPEG whose scan comes before any frame", "\xFF\xD8"s + jfif + scan + frame(0xC0, 9, 9), std::nullopt},
      {"JPEG cut before its frame", "\xFF\xD8"s + jfif + tables.substr(0, 20), std::nullopt},
      {"extended WebP",
       riff_webp("VP8X", "\x10\0\0\0"s + little_endian(59999, 3) + little_endian(59999, 3)),
       {{60000, 60000}}},
      {"lossy WebP",
       riff_webp("VP8 ", "\0\0\0\x9D\x01\x2A"s + little_endian(0xC000 | 16383, 2) + little_endian(16383, 2)),
       {{16383, 16383}}},
      {"lossless WebP",
       riff_webp("VP8L", "\x2F"s + little_endian(1919 | std::uint64_t{1079} << 14, 4)),
       {{1920, 1080}}},
      {"GIF", gif(320, 200, gif_frame(0, 0, 320, 200)), {{320, 200}}},
      {"GIF whose first frame leaves its screen",
       gif(1, 1, "\x21\xF9\x04\x01\0\0\0\0"s + gif_frame(10, 20, 65535, 65535)),
       {{65545, 65555}}},
      {"BMP drawn from the top", bmp(40, 30000, -20000), {{30000, 20000}}},
      {"BMP of the first kind", bmp(12, 800, 600), {{800, 600}}},
      {"a PDF", "%PDF-1.7 \xFF\xD8\xFF"s, std::nullopt},
  };
  for (const auto& [name, bytes, size] : cases) {
    const std::optional<PictureSize> declared = declared_picture_size(bytes);
    // An assertion that ends the test, because the comparison below dereferences the declared
    // size.
    ASSERT_EQ(declared.has_value(), size.has_value()) << name;
    if (size) {
      EXPECT_EQ(std::pair(declared->width, declared->height), *size) << name;
    }
  }
}

TEST(PictureSize, PastAHundredMegapixelsIsRefused) {
  // Exactly 100,000,000 pixels, so the limit itself still passes.
  EXPECT_TRUE(check_picture_pixels({10000, 10000}));
  // A picture with an empty side has no pixels, however long the other is.
  EXPECT_TRUE(check_picture_pixels({0, UINT64_MAX}));
  EXPECT_EQ(check_picture_pixels({10001, 10000}).error(),
            "Image trop grande : 10001 × 10000 pixels (100 mégapixels au plus)");
  // In 64 bits this product wraps round to 1, so a plain multiplication would let it through.
  EXPECT_FALSE(check_picture_pixels({UINT64_MAX, UINT64_MAX}));
  EXPECT_FALSE(check_picture_size(jpeg_declaring(60000, 60000)));
  EXPECT_TRUE(check_picture_size("\xFF\xD8\xFF picture"));
}

// A camera's headers may pass the first block that is read.
TEST(PictureSize, OfAFileIsFoundBehindLongHeaders) {
  const TempDir dir;
  std::string headers = "\xFF\xD8"s;
  // Four segments put over 260,000 bytes ahead of the frame. One segment could not, as its length
  // field has 16 bits.
  for (int i = 0; i < 4; ++i) headers += jpeg_segment(0xE1, std::string(65000, 'x'));
  // The start of the generated picture is cut off, as the long headers already open the file.
  const std::string frame = jpeg_declaring(60000, 60000).substr(20);
  EXPECT_EQ(check_picture_file(dir.write("behind.jpg", headers + frame)).error(),
            "Image trop grande : 60000 × 60000 pixels (100 mégapixels au plus)");
  EXPECT_TRUE(check_picture_file(dir.write("camera.jpg", headers + jpeg_declaring(6000, 4000).substr(20))));
  EXPECT_TRUE(check_picture_file(dir / "missing.jpg"));
}

}  // namespace
}  // namespace veltra
