/*
 * Encodes pictures with encode_png and takes the result apart again without libpng, to compare the
 * pixels with those that went in. The way back has three steps in a fixed order: chunks_of splits
 * the file and checks its checksums, inflated unpacks the joined IDAT data, and unfiltered undoes
 * the row filters.
 */
#include "photos/png_encoder.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <map>

namespace veltra {
namespace {

using namespace std::literals;

// Reads a big-endian number: 00 00 01 02 gives 258. Without the cast, a byte from 0x80 up could be
// sign-extended where char is signed, and overwrite the higher bits.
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
  // Twelve bytes are the smallest chunk: length, type and checksum of 4 bytes apiece, with no
  // data.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = u32(png.substr(at));
    // The checksum covers the type and the data but not the length, hence the 4 added here.
    const std::string_view typed = png.substr(at + 4, 4 + length);
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    EXPECT_EQ(u32(png.substr(at + 8 + length)), crc32_z(0, bytes, typed.size())) << typed.substr(0, 4);
    // One compressed stream may be spread over several IDAT chunks, cut at any byte, so it can be
    // unpacked only once joined.
    chunks[std::string(typed.substr(0, 4))] += typed.substr(4);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size());
  return chunks;
}

// The spare byte lets a stream that is one byte too long come out at that length, so that the
// comparison of pixels sees it.
std::string inflated(const std::string& compressed, std::size_t size) {
  std::string out(size + 1, '\0');
  uLongf length = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  out.resize(length);
  return out;
}

// The pixels of filtered rows of RGBA bytes, rebuilt as the format tells a reader to.
std::string unfiltered(const std::string& rows, std::size_t width) {
  const std::size_t stride = width * 4;
  std::string pixels;
  for (std::size_t start = 0; start + stride < rows.size() + 1; start += stride + 1) {
    const int filter = rows[start];
    EXPECT_THAT(filter, testing::AllOf(testing::Ge(0), testing::Le(4)));
    const std::size_t row = pixels.size();
    for (std::size_t at = 0; at < stride; ++at) {
      const auto byte_at = [&](std::size_t index) { return static_cast<unsigned char>(pixels[index]); };
      // The neighbours are the same channel of the pixel to the left, of the one above and of the
      // one above left. They are read from the bytes already rebuilt, and count as 0 outside the
      // picture.
      const int a = at >= 4 ? byte_at(row + at - 4) : 0;
      const int b = row > 0 ? byte_at(row - stride + at) : 0;
      const int c = row > 0 && at >= 4 ? byte_at(row - stride + at - 4) : 0;
      // With a = 10, b = 20 and c = 15, p is 15, so c is nearest and is the prediction. On a tie a
      // goes before b, and b before c.
      const int p = a + b - c;
      const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int paeth = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
      const int predicted[] = {0, a, b, (a + b) / 2, paeth};
      // The sum is kept modulo 256: a stored 250 and a prediction of 10 give 4.
      pixels += static_cast<char>(static_cast<unsigned char>(rows[start + 1 + at]) + predicted[filter]);
    }
  }
  return pixels;
}

TEST(PngEncoder, WritesEveryRowSoThatAReaderRebuildsIt) {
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
  // Two rows of one filter byte and 3 * 4 bytes of pixels make 26.
  EXPECT_EQ(unfiltered(inflated(chunks["IDAT"], 26), 3), pixels.substr(0, 24));
  EXPECT_EQ(chunks["IEND"], "");
  EXPECT_THAT(png, testing::EndsWith("IEND\xAE\x42\x60\x82"s));
}

TEST(PngEncoder, SplitsALargePictureIntoChunksThatAReaderJoins) {
  // Noise barely compresses, so its data needs several chunks; a gradient takes every filter.
  RgbaImage picture{1024, 512, std::string(1024 * 512 * 4, '\0')};
  std::uint32_t state = 1;
  // The fixed seed gives the same noise in each run. The top byte is taken because the low bits of
  // such a generator repeat after a short period.
  for (std::size_t at = 0; at < picture.pixels.size(); ++at) {
    const bool noisy = at < picture.pixels.size() / 2;
    state = state * 1664525 + 1013904223;
    picture.pixels[at] = static_cast<char>(noisy ? state >> 24 : (at / 4 % 1024 + at / 4096) % 256);
  }
  const std::string png = encode_png(picture).value();
  std::size_t data_chunks = 0;
  for (std::size_t at = png.find("IDAT"); at != png.npos; at = png.find("IDAT", at + 1)) ++data_chunks;
  EXPECT_GE(data_chunks, 2);
  // A row is 1 filter byte and 1024 * 4 bytes of pixels, so 4097.
  EXPECT_EQ(unfiltered(inflated(chunks_of(png)["IDAT"], 512 * 4097), 1024), picture.pixels);
}

TEST(PngEncoder, RefusesAPictureWithoutArea) {
  EXPECT_FALSE(encode_png({0, 4, ""}));
  EXPECT_FALSE(encode_png({4, 0, ""}));
}

}  // namespace
}  // namespace veltra
