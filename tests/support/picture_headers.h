#pragma once

#include <cstdint>
#include <string>

// The first bytes of pictures that declare a size, and little else: enough for whatever reads a size
// before it decodes.
namespace veltra {

inline std::string big_endian(std::uint64_t value, int width) {
  std::string bytes;
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

inline std::string little_endian(std::uint64_t value, int width) {
  std::string bytes;
  for (int shift = 0; shift < 8 * width; shift += 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

// The signature and an IHDR chunk for 8-bit RGBA (its checksum left at zero), then an empty IEND.
inline std::string png_declaring(std::uint64_t width, std::uint64_t height) {
  using namespace std::literals;
  return "\x89PNG\r\n\x1A\n"s + big_endian(13, 4) + "IHDR" + big_endian(width, 4) + big_endian(height, 4) +
         "\x08\x06\0\0\0"s + big_endian(0, 4) + big_endian(0, 4) + "IEND" + big_endian(0xAE426082, 4);
}

// A JPEG segment: its marker, then its length and payload.
inline std::string jpeg_segment(std::uint8_t marker, const std::string& payload) {
  return std::string{'\xFF', static_cast<char>(marker)} + big_endian(payload.size() + 2, 2) + payload;
}

// SOI, a JFIF header, then a baseline frame header of three components.
inline std::string jpeg_declaring(std::uint64_t width, std::uint64_t height) {
  using namespace std::literals;
  return "\xFF\xD8"s + jpeg_segment(0xE0, "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s) +
         jpeg_segment(0xC0, "\x08"s + big_endian(height, 2) + big_endian(width, 2) +
                                "\x03\x01\x22\0\x02\x11\x01\x03\x11\x01"s);
}

}  // namespace veltra
