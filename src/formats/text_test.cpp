/*
 * Checks how export bytes become text, lines, fields, numbers and dates, and how the XML reader
 * treats markup that a strict parser refuses. Encoding detection is reached through files written
 * to a temporary folder, while the other functions get their input directly. Loops over refused
 * inputs print the one at fault.
 */
#include "formats/text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/checks/xml.h"
#include "formats/dates.h"
#include "support/temp_dir.h"

namespace veltra::formats {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

TEST(ExportText, IsDecodedByWhatItsBytesLookLike) {
  const TempDir folder;
  // The `s` suffix keeps the zero bytes, at which a plain literal would end. Bytes 3D D8 41 DC are
  // the surrogates D83D and DC41, which make the single character U+1F441. In the third case 0x80
  // becomes U+0080, as Latin-1 has it, and not the euro sign of Windows-1252.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\xEF\xBB\xBFLéa", "\xEF\xBB\xBFLéa"},
      {"L\xE9\x80", "Lé\u0080"},
      {"\xFF\xFEL\0\xE9\0o\0n\0=\xD8\x41\xDC!"s, "Léon👁"},  // The odd last byte is dropped.
      {"L\0\xE9\0o\0n\0i\0s\0"s, "Léonis"},
      {"L\0o\0u\0i\0s\0.\0"s, "L\0o\0u\0i\0s\0.\0"s},             // Valid UTF-8 as it stands.
      {"\xFF\xFEL\0o\0u\0i\0s\0"s, "ÿþL\0o\0u\0i\0s\0"s},         // Too short to tell.
      {"\xFF\xFEL\0o\0u\0i\0s\0=\xD8"s, "ÿþL\0o\0u\0i\0s\0=Ø"s},  // An unpaired surrogate.
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(read_text_file(folder.write("a.txt", bytes)), text);

  EXPECT_EQ(read_export_text(folder.write("a.txt", "\xEF\xBB\xBFLéa")), "Léa");
  EXPECT_EQ(read_text_file(folder.path()), std::unexpected(ReadFailure::Unreadable));
  EXPECT_EQ(read_export_text(folder / "gone.txt").error(), "Fichier illisible : gone.txt");

  EXPECT_EQ(decode_windows_1252("\x80\x8C\x9F\xE9").text, "€ŒŸé");
  EXPECT_FALSE(decode_windows_1252("\x80\x8C\x9F\xE9").has_undefined_byte);
  EXPECT_TRUE(decode_windows_1252("\x9D").has_undefined_byte);
}

TEST(ExportText, IsCutIntoLinesAndFields) {
  EXPECT_EQ(split_lines("a\r\n\nb\rc\nd\r"), (Lines{"a", "", "b\rc", "d\r"}));
  // The first CR ends a, then CR LF counts as one end and closes an empty line.
  EXPECT_EQ(lf_lines("a\r\r\nb\rc\nd\r"), (Lines{"a", "", "b", "c", "d"}));
  EXPECT_EQ(split_lines("a\n"), Lines{"a"});
  EXPECT_EQ(lf_lines(""), Lines{});
  EXPECT_EQ(split_words(" 1\t\t2\u00A0é "), (Lines{"1", "2", "é"}));

  // A quote is special only at the start of a field, so x"y keeps its own. Inside, a doubled quote
  // gives one, text after the closing quote is appended, and an unclosed quote runs to the end of
  // the line.
  const std::pair<std::string, Texts> cases[] = {
      {"", {}},
      {" a,", {" a", ""}},
      {R"(a,"b,c",d)", {"a", "b,c", "d"}},
      {R"("a""b"c,x"y)", {R"(a"bc)", R"(x"y)"}},
      {R"("","a,b)", {"", "a,b"}},
  };
  for (const auto& [line, fields] : cases) EXPECT_EQ(split_fields(line, ','), fields) << line;
}

TEST(ExportText, NumbersAreWholeTexts) {
  EXPECT_EQ(parse_decimal("\u00A0 42.5\t"), 42.5);
  EXPECT_EQ(parse_decimal("+.5E1"), 5);
  EXPECT_EQ(parse_decimal("-5."), -5);
  EXPECT_TRUE(std::isnan(parse_decimal("NaN").value()));
  EXPECT_EQ(parse_comma_number("7,85"), 7.85);
  for (const char* text : {"", ".", "1,5", "43.25 D", "0x10", "nan(1)", "+-1", "1e"}) {
    EXPECT_EQ(parse_decimal(text), std::nullopt) << text;
  }
}

TEST(ExportText, DatesMustExist) {
  constexpr std::string_view kPattern = "%d/%m/%Y %H:%M:%S";
  EXPECT_EQ(to_iso_datetime("7/03/2024 14:05:09", kPattern), "2024-03-07T14:05:09");
  EXPECT_EQ(to_iso_date("20240229", "%Y%m%d"), "2024-02-29");
  for (const char* text : {"07/03/2024", "29/02/2023 10:00:00", "07/03/24 14:05:09", "07/03/2024 24:00:00",
                           "07/03/0000 14:05:09", "2024/03/07 14:05:09", "07/03/2024 14:05:09 "}) {
    EXPECT_EQ(to_iso_datetime(text, kPattern), std::nullopt) << text;
  }
}

TEST(ExportText, FilesSortByTheBytesOfTheirNames) {
  const std::vector<fs::path> files{"a/xref.dat", "z/RAD_1.DAT", "b/RAD_1.DAT", "z/HIT_2.DAT"};
  // Capitals come before small letters in byte order, so xref.dat is last. The folders play no
  // part: z/RAD_1.DAT precedes b/RAD_1.DAT because it was given first.
  EXPECT_EQ(sorted_by_file_name(files), (std::vector{files[3], files[1], files[2], files[0]}));
}

TEST(LenientXml, KeepsTheTextBeforeTheFirstChild) {
  const XmlDocument document(
      R"(<?xml version="1.0"?><!DOCTYPE a>lost<a k = 'x>&lt;' k="second" bare=1 late="z">)"
      "one<!-- <b>no</b> --> <![CDATA[&amp;<b>]]><b/>lost<c><b>deep</b></c><b>two</wrong><b>open");
  ASSERT_TRUE(document.is_well_formed());
  const XmlNode root = document.root();
  EXPECT_EQ(root.text(), "one &amp;<b>");
  // The first k wins over the second, the > inside its quotes does not end the tag, and the
  // unquoted value of bare stops the reading of attributes, which loses late.
  EXPECT_EQ(root.attribute("k"), "x><");
  EXPECT_EQ(root.attribute("late"), std::nullopt);
  Texts texts;
  for (const XmlNode& child : root.children("b")) texts.push_back(child.text());
  // The wrong end tag closes the open b, so the next b is its sibling. The b inside c is no direct
  // child and is left out.
  EXPECT_EQ(texts, (Texts{"", "two", "open"}));
  EXPECT_EQ(document.find_below_root("c", "b").text(), "deep");
  EXPECT_FALSE(document.find_below_root("a", "b"));
  EXPECT_FALSE(root.child("absent").child("b"));

  EXPECT_EQ(decode_xml_entities("&amp;amp; &#233;&#XE9;&#+65; &nbsp; &#xD800; &#; && &lt"),
            "&amp; ééA &nbsp; &#xD800; &#; && &lt");
  for (const char* text : {"", "text", "<a><!-- open", "<a><![CDATA[", "<a k='>", "<a></a"}) {
    EXPECT_FALSE(XmlDocument(text).is_well_formed()) << text;
  }
}

TEST(LenientXml, TakesAnyDepth) {
  std::string text;
  // Code that recursed once per level could exhaust the stack here.
  for (int depth = 0; depth < 200'000; ++depth) text += "<a>";
  text += "<b>bottom";
  EXPECT_EQ(XmlDocument(text).find_below_root("a", "b").text(), "bottom");
}

}  // namespace
}  // namespace veltra::formats
