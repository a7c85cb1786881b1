/*
 * Checks the size limits through the readers themselves. Samples are padded past a limit and must
 * be refused as too large, while a long cross reference and a CASIA2 export of the largest size
 * must still be read. The CASIA2 exports are generated from a sphere, so the expected radius and
 * point counts are known beforehand.
 */
#include "formats/limits.h"

#include <cmath>

#include "formats/native.h"
#include "formats/test_edits.h"

namespace veltra::formats {
namespace {

TEST(Limits, AFileThatWouldExhaustMemoryIsTooLarge) {
  struct Case {
    Format format;
    std::string part;
    char filler;
    // One more than the cells of kExportLimits, and well above its 400,000 lines.
    std::size_t count = 1'000'001;
  };
  const Case cases[] = {
      {Format::Atlas, "", '\n'},
      {Format::Atlas, "", '\r'},
      {Format::Atlas, "", 'x', kExportLimits.bytes},
      {Format::Casia2, "", ',', kCasia2Limits.cells + 1},
      {Format::Easygraph, "EXAM", '.'},
      {Format::Medmont, ".dst", '\t'},
      {Format::Pentacam, ".ELE", ' '},
      {Format::Rexxam, "TOPO", ','},
      {Format::SiriusBcs, "", '\0', kExportLimits.bytes},
      {Format::SiriusCsv, "", ';'},
      {Format::Tms4, "RAD", ','},
      {Format::Visionix, "", ';'},
      {Format::Vx650, "", ' '},
  };
  for (const auto& [format, part, filler, count] : cases) {
    const auto read = read_edited(format, {append(part, std::string(count, filler))});
    EXPECT_TRUE(!read && read.error().contains("trop volumineux")) << name_of(format);
  }
  // These tags take 4,000,000 bytes, under the 16 MiB allowed, and the failure expected is that of
  // malformed XML, not of size.
  expect_texts(Format::OpdScan,
               {{{append("", repeat("<a/>", 1'000'000))}, {"!Fichier XML OPD-Scan mal formé"}}});
}

TEST(Limits, ACrossReferenceMayListYearsOfExams) {
  // 50,000 records of 30 commas make 1,500,000 separators, more than the count that makes the RAD
  // table above too large.
  const std::string record = std::string(30, ',') + "\r\n";
  expect_texts(Format::Tms4, {{{append("XREF", repeat(record, 50'000))}, {}}});
}

// A sphere of 7.8 mm measured out to 6 mm, on `lines` meridian lines of `points` points each.
std::string casia2_export(std::size_t lines, std::size_t points) {
  const double step = 6.0 / static_cast<double>(points);
  std::string radii;
  std::string axial;
  std::string heights;
  for (std::size_t point = 0; point < points; ++point) {
    const double distance = static_cast<double>(point) * step;
    radii += fmt::format("{}{:.4f}", point > 0 ? "," : "", distance);
    axial += point > 0 ? ",7.8" : "7.8";
    // The depth of the sphere below its apex, in µm: at 3 mm, 7.8 - √(60.84 - 9) = 0.6 mm, written
    // as 600.0.
    heights += fmt::format("{}{:.1f}", point > 0 ? "," : "",
                           (7.8 - std::sqrt(7.8 * 7.8 - distance * distance)) * 1000);
  }
  std::string text = fmt::format("Row Size (X),{}\r\nColumn Size (Y),{}\r\n", points, lines);
  for (const auto& [title, line] :
       {std::pair{"[Radius]", &radii}, {"[Axial Keratometric]", &axial}, {"[Height Anterior]", &heights}}) {
    text += fmt::format("{}\r\nData\r\n", title);
    for (std::size_t at = 0; at < lines; ++at) text += *line + "\r\n";
  }
  return text;
}

TEST(Limits, TheLargestCasia2ExportIsReadAndALargerOneIsTooLarge) {
  struct Case {
    std::size_t lines;
    std::size_t points;
    std::size_t padding;  // Commas after the export.
    std::string expected;
  };
  // The reader keeps every second point and drops the centre: 800 points leave 400, less the one
  // at distance 0, so 399.
  const Case cases[] = {
      {512, 800, 0, "512 lines of 399 points"},
      {1024, 2000, 0, "1024 lines of 999 points"},
      {1024, 2000, kCasia2Limits.cells + 1 - 3 * 1024 * 1999, "Fichier Casia 2 trop volumineux"},
  };
  const TempDir folder;
  for (const auto& [lines, points, padding, expected] : cases) {
    const fs::path file =
        folder.write("CASIA_MAP(DATA)1.csv", casia2_export(lines, points) + std::string(padding, ','));
    const auto read = read_casia2_export(file);
    if (!read) {
      EXPECT_EQ(read.error(), expected);
      continue;
    }
    EXPECT_EQ(fmt::format("{} lines of {} points", read->meridian_number, read->point_count / lines),
              expected);
    EXPECT_EQ(read->point_count % lines, 0);
    EXPECT_EQ(read->k_flat, 7.8);
    EXPECT_EQ(read->ring_number, points / 2);
  }

  const fs::path huge = folder / "CASIA_MAP(DATA)2.csv";
  folder.write(huge.filename(), casia2_export(8, 400));
  // Only the length grows here, so this case reaches the byte limit whatever the text holds.
  fs::resize_file(huge, kCasia2Limits.bytes + 1);
  EXPECT_EQ(read_casia2_export(huge).error(), "Fichier Casia 2 trop volumineux");
}

}  // namespace
}  // namespace veltra::formats
