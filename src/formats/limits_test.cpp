#include "formats/limits.h"

#include "formats/test_edits.h"

namespace veltra::formats {
namespace {

TEST(Limits, AFileThatWouldExhaustMemoryIsUnreadable) {
  struct Case {
    Format format;
    std::string part;
    char filler;
    std::size_t count = 1'000'001;
  };
  const Case cases[] = {
      {Format::Atlas, "", '\n'},
      {Format::Atlas, "", '\r'},
      {Format::Atlas, "", 'x', kMaxExportBytes},
      {Format::Casia2, "", ','},
      {Format::Easygraph, "EXAM", '.'},
      {Format::Medmont, ".dst", '\t'},
      {Format::Pentacam, ".ELE", ' '},
      {Format::Rexxam, "TOPO", ','},
      {Format::SiriusBcs, "", '\0', kMaxExportBytes},
      {Format::SiriusCsv, "", ';'},
      {Format::Tms4, "RAD", ','},
      {Format::Visionix, "", ';'},
      {Format::Vx650, "", ' '},
  };
  for (const auto& [format, part, filler, count] : cases) {
    const auto read = read_edited(format, {append(part, std::string(count, filler))});
    EXPECT_TRUE(!read && read.error().contains("illisible")) << name_of(format);
  }
  expect_texts(Format::OpdScan,
               {{{append("", repeat("<a/>", 1'000'000))}, {"!Fichier XML OPD-Scan mal formé"}}});
}

TEST(Limits, ACrossReferenceMayListYearsOfExams) {
  const std::string record = std::string(30, ',') + "\r\n";
  expect_texts(Format::Tms4, {{{append("XREF", repeat(record, 50'000))}, {}}});
}

}  // namespace
}  // namespace veltra::formats
