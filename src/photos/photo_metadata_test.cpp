/*
 * Builds small JPEG, PNG and WebP files byte by byte and compares what strip_photo_metadata
 * returns with a file put together by the same helpers. The helpers write one segment, chunk, TIFF
 * directory or colour profile, and the shared constants join their results into minimal pictures.
 * Most comparisons are on exact bytes, so a wrong order, length or checksum fails a test as surely
 * as a text left behind. Two tests use another reader: one decodes the result with libpng, and
 * one, on Unix alone, lists tags with exiftool. The constants are built from one another, so their
 * order of definition matters.
 */
#include "photos/photo_metadata.h"

#include <gmock/gmock.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>

#include "base/encoding.h"
#include "base/json.h"
#include "base/text.h"
#include "photos/colour_profile.h"
#include "photos/png_encoder.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

using namespace std::literals;

std::string hex(std::string_view digits) {
  // Spaces only group the digits for the eye: "08 0001" gives the three bytes 08, 00 and 01.
  return from_hex(replace_all(digits, " ", "")).value();
}

// Writes the lowest `bytes` bytes, highest first: 164 on 4 bytes gives 00 00 00 a4. Higher bytes
// are dropped without notice, and `bytes` must not pass 4, since shifting a 32-bit value by 32 is
// undefined.
std::string big_endian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// The length counts its own two bytes but not the marker: the 65 bytes of payload in kTables
// declare 67. A payload above 65533 bytes would not fit the field.
std::string segment(int marker, const std::string& payload) {
  return "\xFF"s + static_cast<char>(marker) + big_endian(payload.size() + 2, 2) + payload;
}

std::string exif(std::string_view tiff) {
  return segment(0xE1, "Exif\0\0"s + hex(tiff));
}

// The length counts the data alone, while the checksum covers the type and the data. An empty IEND
// therefore declares 0 and still carries a checksum.
std::string png_chunk(const std::string& type, const std::string& data) {
  const std::string typed = type + data;
  const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size());
  return big_endian(data.size(), 4) + typed + big_endian(crc, 4);
}

// RIFF sizes are little-endian and leave out the padding: "odd" declares 3 bytes and takes 4,
// because chunks start at even offsets.
std::string webp_chunk(const std::string& type, const std::string& data) {
  std::string size;
  for (int i = 0; i < 4; ++i) size += static_cast<char>(data.size() >> (8 * i));
  return type + size + data + std::string(data.size() % 2, '\0');
}

std::string deflated(const std::string& data) {
  // compress needs room for the worst case up front, then sets `size` to what it wrote; without
  // the cut below, zeros would trail the stream.
  std::string out(compressBound(data.size()), '\0');
  uLongf size = out.size();
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
           data.size());
  return out.substr(0, size);
}

// A monitor profile that holds its white point alone: a header, one tag, and the tag's 20 bytes.
std::string colour_profile(std::string_view after_tags = "") {
  std::string header(128, '\0');
  // The declared size takes in `after_tags`, so those bytes lie within the profile but in no tag.
  // With none, it is 128 + 4 + 12 + 20 = 164.
  header.replace(0, 4, big_endian(164 + after_tags.size(), 4));
  header.replace(8, 2, hex("0430"));
  header.replace(12, 12, "mntrRGB XYZ ");
  header.replace(36, 4, "acsp");
  // The tag's data starts at 144, right after the 128 bytes of header, the 4 of the count and the
  // 12 of the single entry.
  const std::string table = big_endian(1, 4) + "wtpt" + big_endian(144, 4) + big_endian(20, 4);
  return header + table + "XYZ \0\0\0\0"s + hex("0000f6d6 00010000 0000d32d") + std::string(after_tags);
}

// A real profile that tells when it was made, by whom and for which device, in its header and in a
// description; without them when `told` is false, as it must be shared.
std::string telling_profile(bool told) {
  std::string profile = colour_profile();
  // The name takes 11 bytes in UTF-8, as é takes two, so the zeros fill the same room. Both
  // variants then have equal sizes and offsets, and differ in the texts and header fields alone.
  const std::string text = told ? "Léa Dupont" : std::string(11, '\0');
  const std::string description = "text\0\0\0\0"s + text + '\0';  // Twenty bytes.
  profile.replace(0, 4, big_endian(164 + 12 + 20, 4));
  profile.replace(128, 4, big_endian(2, 4));
  // The second entry goes in at 144 and pushes the white point's data to 156. Its 20 bytes end at
  // 176, where the description appended below begins.
  profile.insert(144, "desc" + big_endian(176, 4) + big_endian(20, 4));
  profile.replace(136, 4, big_endian(156, 4));  // The white point moves after the new entry.
  profile += description;
  if (told) {
    // Each replacement is as long as the field it fills (12, 8 and 4 bytes), so the header stays
    // at 128 bytes and no offset moves.
    profile.replace(24, 12, hex("07ea 0003 0007 000e 0005 0009"));
    profile.replace(48, 8, "LéaSN44");
    profile.replace(80, 4, "Léa");
  }
  return profile;
}

// Profiles in looks only: each could carry a name, an address, a place.
std::vector<std::string> fake_profiles() {
  std::string in_reserved_bytes = colour_profile();
  // Ten bytes replace ten, so the size and the tag offsets stay right and the reserved bytes are
  // the sole reason to refuse this one.
  in_reserved_bytes.replace(100, 10, "Léa Dupon");
  std::string past_its_end = colour_profile();
  // The tag now claims 144 + 21 = 165 bytes of a profile that has 164.
  past_its_end.replace(140, 4, big_endian(21, 4));
  // In order: plain text, text after the last tag, four zeros there (one more than padding to four
  // bytes can need), the two profiles above, one cut a byte short of its declared size, and one
  // with its signature in capitals. The exiftool test takes the second by its index, so keep its
  // place.
  return {
      "Léa Dupont, 12 rue des Lilas",
      colour_profile("Léa Dupont"),
      colour_profile("\0\0\0\0"s),
      in_reserved_bytes,
      past_its_end,
      colour_profile().substr(0, 163),
      colour_profile().replace(36, 4, "ACSP"),
  };
}

// Tells where, when and with what the photo was taken, besides its orientation 6 (big-endian TIFF). Its
// make, serial number and comment hold "Léa" so that no trace of them goes unseen.
std::string telling_tiff() {
  struct Tag {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::string value;
  };
  const auto ascii = [](std::uint16_t tag, const std::string& text) {
    // Type 2 is TIFF's text type, whose count includes the final zero.
    return Tag{tag, 2, static_cast<std::uint32_t>(text.size() + 1), text + '\0'};
  };
  const auto degrees = hex("0000002d 00000001 00000033 00000001 00000000 00000001");  // 45° 51′
  const auto directory_size = [](const std::vector<Tag>& tags) {
    std::size_t size = 2 + tags.size() * 12 + 4;
    // A value of up to 4 bytes sits inside its 12-byte entry; a longer one adds its length after
    // the directory. This must match what `directory` writes, or the offsets computed from it
    // would be wrong.
    for (const Tag& tag : tags) size += tag.value.size() > 4 ? tag.value.size() : 0;
    return size;
  };
  const auto directory = [](const std::vector<Tag>& tags, std::size_t at) {
    std::string entries = big_endian(tags.size(), 2);
    std::string values;
    // Offsets count from the start of the TIFF, so the values begin past the directory's 2-byte
    // count, its entries and the 4-byte offset of a next directory, which is written as zero for
    // none.
    const std::size_t values_at = at + 2 + tags.size() * 12 + 4;
    for (const Tag& tag : tags) {
      entries += big_endian(tag.tag, 2) + big_endian(tag.type, 2) + big_endian(tag.count, 4);
      if (tag.value.size() <= 4) {
        // A short value stands at the left of its field, with zeros after it: orientation 6
        // becomes 00 06 00 00.
        entries += tag.value + std::string(4 - tag.value.size(), '\0');
      } else {
        entries += big_endian(values_at + values.size(), 4);
        values += tag.value;
      }
    }
    return entries + big_endian(0, 4) + values;
  };

  const std::vector<Tag> camera = {ascii(0x9003, "2026:03:07 14:05:09"), ascii(0xA431, "SN-Léa-4471")};
  const std::vector<Tag> place = {
      ascii(0x0001, "N"), {0x0002, 5, 3, degrees}, ascii(0x0003, "E"), {0x0004, 5, 3, degrees}};
  const auto first = [&](std::size_t camera_at, std::size_t place_at) {
    return std::vector<Tag>{
        ascii(0x010F, "Léa"),  // The make.
        {0x0112, 3, 1, hex("0006")},
        ascii(0x0132, "2026:03:07 14:05:09"),
        ascii(0x013B, "Photographe"),
        {0x8769, 4, 1, big_endian(camera_at, 4)},
        {0x8825, 4, 1, big_endian(place_at, 4)},
    };
  };
  // The first directory must know where the other two stand, and they stand after it. Sizing it
  // with zeros works because an offset takes 4 bytes whatever its value. It comes to 78 + 37 = 115
  // bytes, so the camera's directory is at 123, and the place's, 63 bytes later, at 186.
  const std::size_t camera_at = 8 + directory_size(first(0, 0));
  const std::size_t place_at = camera_at + directory_size(camera);
  return "MM\0\x2A"s + big_endian(8, 4) + directory(first(camera_at, place_at), 8) +
         directory(camera, camera_at) + directory(place, place_at);
}

std::string telling_exif() {
  return segment(0xE1, "Exif\0\0"s + telling_tiff());
}

const std::string kStart = hex("ffd8");
// One quantisation table: a byte for its precision and number, then 64 values of one byte.
const std::string kTables = segment(0xDB, "\0"s + std::string(64, '\x01'));
const std::string kFrame = segment(0xC2, hex("08 0001 0001 01 011100"));
const std::string kScanHeader = hex("01 0100 003f00");  // One component, its tables, the whole band.
// Stuffing, a restart, and between two scans a table that holds the bytes of an end marker.
const std::string kFirstScan = segment(0xDA, kScanHeader) + hex("12 ff00 34 ffd3 56");
// The table declares two codes of one bit, whose symbols are FF and D9. A search for the end
// marker would stop here and lose the last scan; walking by lengths steps over it.
const std::string kTableBetweenScans = segment(0xC4, hex("00 02") + std::string(15, '\0') + hex("ffd9"));
// A fill byte FF stands before the end marker. Tests that expect kScans back expect this byte too,
// unlike the fill bytes put between segments.
const std::string kLastScan = segment(0xDA, kScanHeader) + hex("78 ffff d9");
const std::string kScans = kFirstScan + kTableBetweenScans + kLastScan;
const std::string kJfif = segment(0xE0, "JFIF\0"s + hex("0102 01 0048 0048 0000"));
const std::string kComment = segment(0xFE, "Léa Dupont, vue le 7 mars");
const std::string kPng = hex("89504e470d0a1a0a");
const std::string kHeader = png_chunk("IHDR", hex("00000001 00000001 08 02 00 00 00"));
// One row of one RGB pixel: a filter byte and three channels, 4 bytes before compression.
const std::string kPixels = png_chunk("IDAT", deflated(hex("00 000000")));
const std::string kEnd = png_chunk("IEND", "");

// Numbers start at 1, and `count` is the number of parts in the whole profile, the same in each
// part.
std::string icc_part(int number, int count, const std::string& data) {
  return segment(0xE2, "ICC_PROFILE\0"s + static_cast<char>(number) + static_cast<char>(count) + data);
}

TEST(PhotoMetadata, AJpegKeepsOnlyWhatDrawsIt) {
  const std::string profile = colour_profile();
  const std::string first_part = icc_part(1, 2, profile.substr(0, 100));
  const std::string second_part = icc_part(2, 2, profile.substr(100));
  const std::string adobe = "Adobe"s + hex("0064 0000 0000 01");
  const std::string thumbnail = kStart + telling_exif() + kTables + kScans;
  // The JFIF segment holds a 1 × 1 thumbnail of three bytes, and the result must be kJfif, with a
  // thumbnail of 0 × 0. The JFXX one holds a whole JPEG with its own start, scans and end. The
  // profile's parts come in reverse and must stay so, since their numbers give the order. The
  // Adobe segment is cut back to its 12 bytes.
  const std::string photo = kStart + segment(0xE0, "JFIF\0"s + hex("0102 01 0048 0048 0101") + "RGB") +
                            segment(0xE0, "JFXX\0\x10"s + thumbnail) + segment(0xE1, "xmp packet") +
                            second_part + segment(0xE2, "MPF\0"s) + first_part + segment(0xE3, "maker") +
                            segment(0xED, "caption") + segment(0xEE, adobe + "Léa") + segment(0xEF, "x") +
                            kComment + "\xFF\xFF" + kTables + kFrame + kScans + "second picture";
  EXPECT_EQ(strip_photo_metadata(photo),
            kStart + kJfif + second_part + first_part + segment(0xEE, adobe) + kTables + kFrame + kScans);

  // Nine bytes stop one short of the ten that the scan's marker, length and header take. The file
  // is expected back as it is, not refused.
  const std::string cut_in_the_scan = kStart + kTables + kScans.substr(0, 9);
  EXPECT_EQ(strip_photo_metadata(cut_in_the_scan), cut_in_the_scan);
}

TEST(PhotoMetadata, AJpegLosesWhatStandsBetweenItsScans) {
  // The Exif asks for rotation 6 and the profile is whole, yet neither may reach the result: their
  // place after the first scan is enough to drop them.
  const std::string between = telling_exif() + kComment + icc_part(1, 1, colour_profile()) + kJfif;
  const std::string photo = kStart + kTables + kFrame + kFirstScan + "\xFF\xFF" + between +
                            kTableBetweenScans + between + kLastScan;
  EXPECT_EQ(strip_photo_metadata(photo), kStart + kTables + kFrame + kScans);

  // The comment declares more bytes than remain. After a scan, this ends the picture there instead
  // of refusing the file, and no end marker is added.
  const std::string cut_in_a_comment = kStart + kTables + kFirstScan + kComment.substr(0, 8);
  EXPECT_EQ(strip_photo_metadata(cut_in_a_comment), kStart + kTables + kFirstScan);
}

TEST(PhotoMetadata, AJpegKeepsItsRotation) {
  const auto rotation = [](const std::string& value) {
    // The 6 bytes of the Exif name, 8 of TIFF header, 2 of count, 12 of entry and 4 of next offset
    // make 32. With the length's own 2 that is 34, hence 0022. The output is big-endian whatever
    // the order in the source.
    return hex("ffe1 0022 457869660000 4d4d002a 00000008 0001 0112 0003 00000001" + value + "0000 00000000");
  };
  // Orientation comes second, so a reader has to step over the location's entry to reach it.
  const std::string after_location = "4d4d002a 00000008 0002 8825 0004 00000001 00000026 0112 0003 00000001";
  // A little-endian source is rewritten, and an XMP segment before the Exif, under the same
  // marker, does not hide it. With two Exif segments the first decides, and its orientation 1
  // needs no segment. No rotation comes from a value outside 1 to 8, a value cut after one byte, a
  // directory offset past the end, or a count of entries that are not there.
  const std::pair<std::string, std::string> cases[] = {
      {exif(after_location + "0006 0000"), rotation("0006")},
      {exif("49492a00 08000000 0100 1201 0300 01000000 0300 0000"), rotation("0003")},
      {segment(0xE1, "xmp packet") + exif(after_location + "0008"), rotation("0008")},
      {exif(after_location + "0001") + exif(after_location + "0006"), ""},
      {exif(after_location + "0009"), ""},
      {exif(after_location + "00"), ""},
      {exif("4d4d002a ffffffff 0001"), ""},
      {exif("4d4d002a 00000008 ffff"), ""},
      {telling_exif(), rotation("0006")},
  };
  for (const auto& [segments, expected] : cases) {
    // The rotation is expected right after the start marker, although the source has it after the
    // tables.
    EXPECT_EQ(strip_photo_metadata(kStart + kTables + segments + kScans),
              kStart + expected + kTables + kScans)
        << to_hex(segments);
  }
}

TEST(PhotoMetadata, AColourProfileIsKeptOnlyWhole) {
  const std::string profile = colour_profile();
  EXPECT_TRUE(is_colour_profile(profile));
  EXPECT_TRUE(is_colour_profile(colour_profile("\0\0\0"s)));  // Padding to four bytes.

  for (const std::string& fake : fake_profiles()) {
    EXPECT_FALSE(is_colour_profile(fake)) << to_hex(fake);
    EXPECT_EQ(strip_photo_metadata(kStart + icc_part(1, 1, fake) + kTables + kScans),
              kStart + kTables + kScans)
        << to_hex(fake);
  }
  // Parts that a decoder could not join.
  for (const auto& parts : {icc_part(1, 2, profile), icc_part(1, 1, profile) + icc_part(1, 1, profile),
                            icc_part(0, 1, profile), icc_part(2, 1, profile)}) {
    // In turn: the second part is absent, a number comes twice, a number is 0, and a number
    // exceeds the count. The whole profile goes, and the picture stays.
    EXPECT_EQ(strip_photo_metadata(kStart + parts + kTables + kScans), kStart + kTables + kScans)
        << to_hex(parts);
  }
}

TEST(PhotoMetadata, AColourProfileLosesItsTexts) {
  const std::string telling = telling_profile(true);
  const std::string clean = telling_profile(false);
  ASSERT_TRUE(is_colour_profile(telling));
  ASSERT_TRUE(is_colour_profile(clean));
  EXPECT_EQ(without_profile_texts(telling), clean);

  // The cut at 100 leaves the date, maker and creator in the first part and the description in the
  // second. Both parts must be blanked, each keeping its place, number and length.
  EXPECT_EQ(
      strip_photo_metadata(kStart + icc_part(2, 2, telling.substr(100)) +
                           icc_part(1, 2, telling.substr(0, 100)) + kTables + kScans),
      kStart + icc_part(2, 2, clean.substr(100)) + icc_part(1, 2, clean.substr(0, 100)) + kTables + kScans);

  const std::string png =
      strip_photo_metadata(kPng + kHeader + png_chunk("iCCP", "Léa\0\0"s + deflated(telling)) + kPixels +
                           kEnd)
          .value();
  // The profile's chunk follows the header's 25 bytes: its length, its type, its name, then the profile.
  std::uint32_t length = 0;
  // Offset 33 is the 8-byte signature plus the header chunk. The cast to an unsigned byte stops a
  // value from 80 up from spreading its sign over the whole length.
  for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<std::uint8_t>(png[33 + i]);
  const std::string_view prefix = "ICC profile\0\0"sv;
  ASSERT_EQ(png.substr(37, 4 + prefix.size()), "iCCP"s.append(prefix));
  // The profile is compared once inflated, as the same data can be compressed in more than one
  // way.
  EXPECT_EQ(inflate_profile(png.substr(41 + prefix.size(), length - prefix.size())), clean);
  EXPECT_FALSE(png.contains("Léa"));

  const auto webp = [](const std::string& profile) {
    const std::string body = webp_chunk("VP8X", hex("20 000000 000000 000000")) +
                             webp_chunk("ICCP", profile) + webp_chunk("VP8L", "pixels");
    std::string size;
    // The RIFF size counts "WEBP" and the chunks, but not the first 8 bytes, hence the 4.
    for (int i = 0; i < 4; ++i) size += static_cast<char>((body.size() + 4) >> (8 * i));
    return "RIFF" + size + "WEBP" + body;
  };
  EXPECT_EQ(strip_photo_metadata(webp(telling)), webp(clean));
}

TEST(PhotoMetadata, APngKeepsOnlyWhatDrawsIt) {
  const std::string profile = deflated(colour_profile());
  const std::string gamma = png_chunk("gAMA", hex("0000b18f"));
  // These chunks go both before and after the pixels, so a chunk must be dropped on either side.
  // The second gAMA and the second iCCP follow accepted ones, and the pHYs is well formed but does
  // not change the pixels.
  std::string texts = png_chunk("eXIf", telling_tiff()) + png_chunk("prVt", "Léa Dupont") +
                      png_chunk("gAMA", hex("0000b18f") + "Léa") +
                      png_chunk("pHYs", hex("00000b13 00000b13 01")) +
                      png_chunk("iCCP", "Léa\0\0"s + profile);  // One profile only.
  for (const char* type : {"tEXt", "iTXt", "zTXt", "tIME", "exIf", "zxIf"}) texts += png_chunk(type, "Léa");
  const std::string photo = kPng + kHeader + gamma + png_chunk("iCCP", "Appareil de Léa\0\0"s + profile) +
                            texts + kPixels + texts + png_chunk("IEND", "Léa") + "appended";
  EXPECT_EQ(strip_photo_metadata(photo),
            kPng + kHeader + gamma + png_chunk("iCCP", "ICC profile\0\0"s + profile) + kPixels + kEnd);

  // In turn: a compression method other than 0, bytes after the compressed stream, an empty name,
  // and a stream cut short.
  std::vector<std::string> unfit_profiles = {"Léa\0\1"s + profile, "Léa\0\0"s + profile + "Léa",
                                             "\0\0"s + profile, "Léa\0\0"s + profile.substr(0, 20)};
  // These streams inflate properly, so the refusal has to come from the profile inside.
  for (const std::string& fake : fake_profiles()) unfit_profiles.push_back("Léa\0\0"s + deflated(fake));
  for (const std::string& unfit : unfit_profiles) {
    EXPECT_EQ(strip_photo_metadata(kPng + kHeader + png_chunk("iCCP", unfit) + kPixels + kEnd),
              kPng + kHeader + kPixels + kEnd)
        << to_hex(unfit);
  }
}

TEST(PhotoMetadata, APngKeepsRowsAsManyAsItsHeaderCallsFor) {
  // Three by three grey, interlaced: its seven passes hold six rows of 1, 1, 1, 1, 1, 2 and 3 pixels.
  const std::string header = png_chunk("IHDR", hex("00000003 00000003 08 00 00 00 01"));
  const auto png = [&](std::size_t bytes) {
    return kPng + header + png_chunk("IDAT", deflated(std::string(bytes, '\0'))) + kEnd;
  };
  // The passes that are not empty hold 1, 1, 2, 1 + 1 and 3 pixels. Nine pixels of one byte and a
  // filter byte for each of the six rows make 15; one byte fewer or more is refused.
  EXPECT_EQ(strip_photo_metadata(png(15)), png(15));
  EXPECT_EQ(strip_photo_metadata(png(14)), std::nullopt);
  EXPECT_EQ(strip_photo_metadata(png(16)), std::nullopt);
}

// What a reader draws of a PNG, or nothing when it cannot.
std::optional<std::string> drawn(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: 4 bytes
  // a pixel here, as in RgbaImage.
  image.format = PNG_FORMAT_RGBA;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  png_image_free(&image);
  if (!read) return std::nullopt;
  return pixels;
}

TEST(PhotoMetadata, ACleanedPngDrawsAsBefore) {
  RgbaImage picture{300, 200, ""};
  for (std::size_t i = 0; i < picture.width * picture.height; ++i) {
    // Channels wrap at 256, which varies the rows: pixel 300 gets 44, 188 (from 700) and 1. A
    // shifted or lost row would show in the comparison.
    picture.pixels += {static_cast<char>(i), static_cast<char>(i * 7 / 3), static_cast<char>(i >> 8), '\xFF'};
  }
  const std::string encoded = encode_png(picture).value();
  const std::string telling = png_chunk("tEXt", "Author\0Léa"s) + png_chunk("eXIf", telling_tiff()) +
                              png_chunk("iCCP", "Léa\0\0"s + deflated(telling_profile(true)));
  // The 8-byte signature and the 25-byte header chunk. The profile must come before the pixels, so
  // the added chunks go in here.
  constexpr std::size_t kAfterHeader = 33;
  const std::string photo = encoded.substr(0, kAfterHeader) + telling + encoded.substr(kAfterHeader) + "Léa";

  const std::optional<std::string> clean = strip_photo_metadata(photo);
  ASSERT_TRUE(clean);
  EXPECT_FALSE(clean->contains("Léa"));
  EXPECT_EQ(drawn(*clean), picture.pixels);
}

TEST(PhotoMetadata, AWebPKeepsOnlyWhatDrawsIt) {
  const std::string pixels = webp_chunk("VP8 ", "odd");
  const std::string profile = webp_chunk("ICCP", colour_profile());
  const std::string animation = webp_chunk("ANIM", hex("ffffffff 0000"));
  const std::string frame_header(16, '\x01');
  const auto features = [](const char* flags) {
    return webp_chunk("VP8X", hex(flags + " 000000 000000 000000"s));
  };
  const auto webp = [](const std::string& body) {
    std::string size;
    for (int i = 0; i < 4; ++i) size += static_cast<char>((body.size() + 4) >> (8 * i));
    return "RIFF" + size + "WEBP" + body;
  };

  // The second ANIM has the name of a chunk that is kept, but holds text, so a filter on names
  // alone would let it through.
  const std::string telling = webp_chunk("EXIF", telling_tiff()) + webp_chunk("XMP ", "Léa") +
                              webp_chunk("LEAD", "Léa") + webp_chunk("ANIM", "Léa");
  const std::string frame = webp_chunk("ANMF", frame_header + pixels + telling + webp_chunk("ALPH", "a"));
  EXPECT_EQ(strip_photo_metadata("RIFF????WEBP" + features("3e") + profile + telling + animation + frame +
                                 pixels + "rest"),
            webp(features("32") + profile + animation +
                 webp_chunk("ANMF", frame_header + pixels + webp_chunk("ALPH", "a")) + pixels));

  for (const std::string& fake : fake_profiles()) {
    // A refused profile also loses its flag: 2c becomes 00, as the EXIF and XMP bits go too.
    EXPECT_EQ(strip_photo_metadata(webp(features("2c") + webp_chunk("ICCP", fake) + pixels)),
              webp(features("00") + pixels))
        << to_hex(fake);
  }
}

TEST(PhotoMetadata, RefusesWhatItCannotWalk) {
  // Some lengths sit at the limits. A JPEG length of 1 is less than its own two bytes. The PNG
  // length fffffff4 plus 12 for the length, type and checksum comes to 0 in 32 bits, as does the
  // WebP size fffffff8 plus 8, so sums must be made in a wider type. The table that starts with 20
  // declares precision 2, where the format has 0 and 1.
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
           // Tables, frames and scans that hold more than their fields, where any text could hide.
           kStart + segment(0xDB, "\0"s + std::string(64, '\x01') + "Léa") + kScans,
           kStart + segment(0xDB, "\x20"s + std::string(128, '\x01')) + kScans,
           kStart + kTables + segment(0xC4, hex("00 01") + std::string(15, '\0') + "Léa") + kScans,
           kStart + kTables + segment(0xC0, hex("08 0001 0001 01 011100") + "Léa") + kScans,
           kStart + kTables + segment(0xDD, hex("0001") + "Léa") + kScans,
           kStart + kTables + segment(0xDA, kScanHeader + "Léa") + hex("12 ffd9"),
           kStart + kTables + kFirstScan + segment(0xC4, hex("00 01") + std::string(15, '\0') + "Léa") +
               kLastScan,
           // Rows that the header does not call for, or bytes after the compressed rows.
           kPng + kHeader + png_chunk("IDAT", deflated(hex("00 000000") + "Léa")) + kEnd,
           kPng + kHeader + png_chunk("IDAT", deflated(hex("00 000000")) + "Léa") + kEnd,
           kPng + kHeader + kPixels + png_chunk("IDAT", "Léa") + kEnd,
           kPng + kPixels + kEnd,
           kPng + png_chunk("IDAT", "pixels"),
           kPng + hex("fffffff4") + "IDAT" + png_chunk("IEND", ""),
           "RIFF????WEBPVP8 " + hex("f8ffffff 00"),
       }) {
    EXPECT_EQ(strip_photo_metadata(bytes), std::nullopt) << to_hex(bytes);
  }
}

#ifdef __unix__
// What the most thorough reader of photo metadata finds in a file, embedded parts included, besides the
// file itself and the size and coding of its picture.
std::set<std::string> tags_found(const fs::path& file) {
  // The options ask for JSON, with duplicate and unknown tags, embedded documents, and the group
  // before each name. The quotes are needed for the spaces in the test's file names.
  const std::string command = "exiftool -j -a -u -ee -G1 '" + to_utf8(file) + "'";
  const std::unique_ptr<FILE, int (*)(FILE*)> output(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  while (const std::size_t read = fread(buffer, 1, sizeof buffer, output.get())) text.append(buffer, read);

  const std::optional<Json> found = parse_json(text);
  // Without exiftool there is no JSON to parse. Throwing keeps that from passing for a file with
  // no tags.
  if (!found || !found->is_array() || found->empty()) throw std::runtime_error("exiftool: " + text);
  constexpr std::string_view kPicture[] = {
      "SourceFile",           "File:FileType",         "File:FileTypeExtension", "File:MIMEType",
      "File:ImageWidth",      "File:ImageHeight",      "File:EncodingProcess",   "File:BitsPerSample",
      "File:ColorComponents", "File:YCbCrSubSampling", "PNG:ImageWidth",         "PNG:ImageHeight",
      "PNG:BitDepth",         "PNG:ColorType",         "PNG:Compression",        "PNG:Filter",
      "PNG:Interlace"};
  std::set<std::string> tags;
  for (const auto& [tag, value] : found->at(0).items()) {
    // "SourceFile" has no colon, so its group is the whole name, and the list above leaves it out.
    const std::string_view group = std::string_view(tag).substr(0, tag.find(':'));
    const bool of_the_file = group == "ExifTool" || group == "System" || group == "Composite";
    if (!of_the_file && std::ranges::count(kPicture, tag) == 0) tags.insert(tag);
  }
  return tags;
}

TEST(PhotoMetadata, ExiftoolFindsNothingButTheOrientation) {
  const std::set<std::string> kJfifTags = {"JFIF:JFIFVersion", "JFIF:ResolutionUnit", "JFIF:XResolution",
                                           "JFIF:YResolution"};
  const std::string thumbnail = kStart + telling_exif() + kTables + kScans;
  const struct {
    std::string name, photo;
    // The exact set of tags the result must still show.
    std::set<std::string> shared;
  } photos[] = {
      {"rotated.jpg",
       kStart + telling_exif() + kComment + kTables + kFrame + kScans,
       {"IFD0:Orientation", "File:ExifByteOrder"}},
      {"between scans.jpg",
       kStart + kTables + kFrame + kFirstScan + telling_exif() + kComment + kTableBetweenScans + kLastScan,
       {}},
      {"thumbnail.jpg", kStart + kJfif + segment(0xE0, "JFXX\0\x10"s + thumbnail) + kTables + kFrame + kScans,
       kJfifTags},
      {"profile.jpg", kStart + icc_part(1, 1, fake_profiles()[1]) + kTables + kFrame + kScans, {}},
      {"exif.png", kPng + kHeader + png_chunk("eXIf", telling_tiff()) + kPixels + kEnd, {}},
      {"texts.png",
       kPng + kHeader + png_chunk("tEXt", "Author\0Léa"s) + kPixels +
           png_chunk("zTXt", "Comment\0\0"s + deflated("Léa")) + kEnd,
       {}},
  };
  const TempDir folder;
  for (const auto& [name, photo, shared] : photos) {
    SCOPED_TRACE(name);
    // The source must show at least one tag beyond those expected afterwards; otherwise the
    // comparison below would prove nothing.
    EXPECT_THAT(tags_found(folder.write("taken " + name, photo)), testing::Not(testing::IsSubsetOf(shared)));
    const std::string clean = strip_photo_metadata(photo).value();
    EXPECT_FALSE(clean.contains("Léa"));
    // Equality works both ways: an extra tag fails, and so does a lost orientation or JFIF field.
    EXPECT_EQ(tags_found(folder.write("shared " + name, clean)), shared);
  }
}
#endif

}  // namespace
}  // namespace veltra
