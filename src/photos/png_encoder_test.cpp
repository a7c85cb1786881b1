#include "photos/png_encoder.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <map>

namespace veltra {
namespace {

using namespace std::literals;

std::uint32_t u32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<unsigned char>(byte);
  return value;
}

// The chunks of a PNG file by type, their data joined, once each checksum is checked.
std::map<std::string, std::string> chunks_of(std::string_view png) {
  std::map<std::string, std::string> chunks;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n"sv);
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = u32(png.substr(at));
    const std::string_view typed = png.substr(at + 4, 4 + length);
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    EXPECT_EQ(u32(png.substr(at + 8 + length)), crc32_z(0, bytes, typed.size())) << typed.substr(0, 4);
    chunks[std::string(typed.substr(0, 4))] += typed.substr(4);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

std::string inflated(const std::string& compressed, std::size_t size) {
  std::string out(size + 1, '\0');
  uLongf length = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  out.resize(length);
  return out;
}

TEST(PngEncoder, WritesEveryRowBehindAFilterByte) {
  // Two rows of three pixels, and a byte beyond them that is not the picture's.
  const std::string pixels =
      "\x01\x02\x03\xFF"
      "\x04\x05\x06\x80"
      "\x07\x08\x09\x00"
      "\x0A\x0B\x0C\xFF"
      "\x0D\x0E\x0F\x7F"
      "\x10\x11\x12\x01"
      "?"s;
  const std::string png = encode_png({3, 2, pixels}).value();

  auto chunks = chunks_of(png);
  EXPECT_EQ(chunks["IHDR"],
            "\0\0\0\3"
            "\0\0\0\2"
            "\x08\x06\0\0\0"s);
  EXPECT_EQ(inflated(chunks["IDAT"], 26), "\0"s + pixels.substr(0, 12) + "\0"s + pixels.substr(12, 12));
  EXPECT_EQ(chunks["IEND"], "");
  EXPECT_THAT(png, testing::EndsWith("IEND\xAE\x42\x60\x82"s));
}

TEST(PngEncoder, SplitsALargePictureIntoChunksThatAReaderJoins) {
  // Noise does not compress, so its data needs several chunks.
  RgbaImage noise{1024, 512, std::string(1024 * 512 * 4, '\0')};
  std::uint32_t state = 1;
  for (char& byte : noise.pixels) byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);

  std::string expected;
  for (std::size_t row = 0; row < 512; ++row) expected += '\0' + noise.pixels.substr(row * 4096, 4096);
  EXPECT_EQ(inflated(chunks_of(encode_png(noise).value())["IDAT"], expected.size()), expected);
}

TEST(PngEncoder, RefusesAPictureWithoutArea) {
  EXPECT_FALSE(encode_png({0, 4, ""}));
  EXPECT_FALSE(encode_png({4, 0, ""}));
}

}  // namespace
}  // namespace veltra
