#include "photos/photo_metadata.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "base/text.h"

namespace veltra {
namespace {

using namespace std::literals;

std::string hex(std::string_view digits) {
  return from_hex(replace_all(digits, " ", "")).value();
}

std::string segment(int marker, const std::string& payload) {
  return std::string{'\xFF', static_cast<char>(marker), '\0', static_cast<char>(payload.size() + 2)} +
         payload;
}

std::string exif(std::string_view tiff) {
  return segment(0xE1, "Exif\0\0"s + hex(tiff));
}

std::string png_chunk(const std::string& type, const std::string& data) {
  return "\0\0\0"s + static_cast<char>(data.size()) + type + data + "CRC!";
}

std::string webp_chunk(const std::string& type, const std::string& data) {
  return type + static_cast<char>(data.size()) + "\0\0\0"s + data + std::string(data.size() % 2, '\0');
}

const std::string kStart = hex("ffd8");
const std::string kTables = segment(0xDB, "tables");
// Stuffing, a restart, and between two scans a table that holds the bytes of an end marker.
const std::string kScans = segment(0xDA, "one") + hex("12 ff00 34 ffd3 56") + segment(0xC4, hex("ffd9")) +
                           segment(0xDA, "two") + hex("78 ffff d9");
const std::string kPng = hex("89504e470d0a1a0a");

TEST(PhotoMetadata, AJpegKeepsOnlyWhatDrawsIt) {
  const std::string jfif = segment(0xE0, "JFIF");
  const std::string profile = segment(0xE2, "ICC_PROFILE\0data"s);
  const std::string colours = segment(0xEE, "transform");
  const std::string photo = kStart + jfif + segment(0xE1, "xmp packet") + profile + segment(0xE2, "MPF\0"s) +
                            segment(0xE3, "maker") + segment(0xED, "caption") + colours + segment(0xEF, "x") +
                            segment(0xFE, "Léa") + "\xFF\xFF" + kTables + kScans + "second picture";
  EXPECT_EQ(strip_photo_metadata(photo), kStart + jfif + profile + colours + kTables + kScans);

  const std::string cut_in_the_scan = kStart + kTables + kScans.substr(0, 9);
  EXPECT_EQ(strip_photo_metadata(cut_in_the_scan), cut_in_the_scan);
}

TEST(PhotoMetadata, AJpegKeepsItsRotation) {
  const auto rotation = [](const std::string& value) {
    return hex("ffe1 0022 457869660000 4d4d002a 00000008 0001 0112 0003 00000001" + value + "0000 00000000");
  };
  const std::string after_location = "4d4d002a 00000008 0002 8825 0004 00000001 00000026 0112 0003 00000001";
  const std::pair<std::string, std::string> cases[] = {
      {exif(after_location + "0006 0000"), rotation("0006")},
      {exif("49492a00 08000000 0100 1201 0300 01000000 0300 0000"), rotation("0003")},
      {segment(0xE1, "xmp packet") + exif(after_location + "0008"), rotation("0008")},
      {exif(after_location + "0001") + exif(after_location + "0006"), ""},
      {exif(after_location + "0009"), ""},
      {exif(after_location + "00"), ""},
      {exif("4d4d002a ffffffff 0001"), ""},
      {exif("4d4d002a 00000008 ffff"), ""},
  };
  for (const auto& [segments, expected] : cases) {
    EXPECT_EQ(strip_photo_metadata(kStart + kTables + segments + kScans),
              kStart + expected + kTables + kScans)
        << to_hex(segments);
  }
}

TEST(PhotoMetadata, APngLosesItsTextsAndTimes) {
  const std::string head = kPng + png_chunk("IHDR", "size") + png_chunk("iCCP", "profile");
  const std::string tail = png_chunk("IDAT", "pixels") + png_chunk("IEND", "");
  std::string texts;
  for (const char* type : {"eXIf", "tEXt", "iTXt", "zTXt", "tIME"}) texts += png_chunk(type, "Léa");
  EXPECT_EQ(strip_photo_metadata(head + texts + tail + "appended"), head + tail);
}

TEST(PhotoMetadata, AWebPLosesItsChunksAndTheirFlags) {
  const std::string pixels = webp_chunk("VP8 ", "odd");
  const std::string photo = "RIFF????WEBP" + webp_chunk("VP8X", hex("2c00")) + webp_chunk("EXIF", "place") +
                            pixels + webp_chunk("XMP ", "name") + "rest";
  EXPECT_EQ(strip_photo_metadata(photo), "RIFF\x1A\0\0\0WEBP"s + webp_chunk("VP8X", hex("2000")) + pixels);
}

TEST(PhotoMetadata, RefusesWhatItCannotWalk) {
  for (const std::string& bytes : {
           ""s,
           "GIF89a and more"s,
           "%PDF-1.7"s,
           kStart + kTables,
           kStart + hex("ffffff"),
           kStart + hex("ffdb 00"),
           kStart + hex("ffdb 0001") + kScans,
           kStart + hex("ffdb ffff") + kScans,
           kStart + kTables + "x" + kScans,
           kPng + png_chunk("IDAT", "pixels"),
           kPng + hex("fffffff4") + "IDAT" + png_chunk("IEND", ""),
           "RIFF????WEBPVP8 " + hex("f8ffffff 00"),
       }) {
    EXPECT_EQ(strip_photo_metadata(bytes), std::nullopt) << to_hex(bytes);
  }
}

}  // namespace
}  // namespace veltra
