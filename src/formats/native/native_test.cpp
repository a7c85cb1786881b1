/*
 * Feeds each native reader exports that were edited in one chosen place, or texts written from
 * scratch, and checks the refusal message or the resulting topography. For each format one test
 * lists the refusals, and others pin down values at the edges of what is accepted. The binary
 * formats are damaged by overwriting bytes at a distance from a name, while the text formats also
 * get small synthetic files from the section helpers. Many inputs sit just on either side of a
 * limit, so changing a limit in a reader means working out the numbers here again.
 */
#include "formats/native.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/test_edits.h"
#include "support/log_capture.h"

namespace veltra::formats {
namespace {

using namespace std::string_literals;

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// Radii in mm. As powers they are 42.722 and 45 dioptres, the figures that the .exam keratometry
// test replaces.
const sandbox::Exam kToric{.cornea = {.k_flat = 7.9, .k_steep = 7.5, .axis = 150}};

PivotTopography pivot_of(Format format, const std::string& text) {
  return read_edited(format, {rewrite("", text)}).value().pivot;
}

// Writes over the bytes that lie `offset` after the first `anchor`.
Edit overwrite(std::string anchor, std::size_t offset, std::string bytes) {
  // As many bytes are replaced as are put in, so nothing after them moves and further offsets
  // still hold. The anchor must occur in the first file, and its first occurrence counts.
  return [=](Export& files) {
    files[0].bytes.replace(files[0].bytes.find(anchor) + offset, bytes.size(), bytes);
  };
}

constexpr std::size_t kTmsData = 49;    // From the name of a section.
constexpr std::size_t kExamData = 259;  // From the name of an entry.

TEST(TomeyTms, RefusesWhatItCannotUse) {
  // Both fillers are 512 bytes long, or 256 values of two bytes. The first sets 63 and leaves 193
  // at zero; the second sets 99 and fills the other 157 with FF.
  const std::string mostly_empty = repeat("\x01\x01", 63) + std::string(2 * 193, '\0');
  const std::string sparse = repeat("\x01\x01", 99) + std::string(2 * 157, '\xFF');
  // The 1023-byte file begins with the right word and still gets the header message, so that
  // message covers more than the word itself. The overwrite in Radii begins after three blocks of
  // 512 bytes, which stay as they were. The one in Heights covers the first five blocks.
  expect_texts(
      Format::TomeyTms,
      {{{vanish("")}, {"!Fichier TMS illisible : No such file or directory"}},
       {{change("", "EXAM", "MAXE")}, {"!Fichier TMS invalide (en-tête EXAM absent)"}},
       {{rewrite("", "EXAM" + std::string(1019, '\0'))}, {"!Fichier TMS invalide (en-tête EXAM absent)"}},
       {{change("", "Heights", "heights")}, {"!Section « Heights » introuvable dans le fichier TMS"}},
       {{overwrite("Radii", kTmsData + 3 * 512, mostly_empty)},
        {"!Trop peu d'anneaux exploitables dans le fichier TMS"}},
       {{overwrite("Heights", kTmsData, repeat(sparse, 5))},
        {"!Trop peu de points valides dans le fichier TMS"}}});
}

TEST(TomeyTms, SimulatesTheKeratometryWhenTheStoredOneIsImplausible) {
  // The s suffix keeps the zero bytes. Converted from a plain literal, the string would end at the
  // first of them and overwrite nothing.
  const Edit wrong_cylinder = overwrite("Statistics", kTmsData + 12, "\0\0\0\0"s);
  const Edit axis_270 = overwrite("Statistics", kTmsData + 20, "\0\0\x87\x43"s);
  // The stored 270 is brought into the half turn: 270 - 180 = 90.
  EXPECT_EQ(read_edited(Format::TomeyTms, {axis_270}, kToric)->pivot.k_axis, 90);

  // With the cylinder zeroed, the stored record is given up as a whole. The axis comes back as
  // 150, that of the cornea, and not as the 90 that the edited field would give.
  const PivotTopography simulated = read_edited(Format::TomeyTms, {axis_270, wrong_cylinder}, kToric)->pivot;
  EXPECT_NEAR(simulated.k_flat.value(), 7.9, 0.002);
  EXPECT_NEAR(simulated.k_steep.value(), 7.5, 0.002);
  EXPECT_EQ(simulated.k_axis, 150);

  // Clearing the first 512 bytes of the powers is enough to leave no point with a curvature, and
  // without curvatures nothing can stand in for the rejected record.
  const Edit no_powers = overwrite("Diopters", kTmsData, std::string(512, '\0'));
  const PivotTopography bare = read_edited(Format::TomeyTms, {wrong_cylinder, no_powers}, kToric)->pivot;
  EXPECT_FALSE(bare.k_flat || bare.k_axis || bare.eccentricity || bare.points.contains("\"c\""));
}

TEST(TomeyExam, RefusesWhatItCannotUse) {
  // Most edits keep the length of what they replace, so that one name or number is wrong and the
  // rest of the container stays in place. The four FF bytes at 255 fall on the length of the
  // entry, just before its data at kExamData.
  expect_texts(
      Format::TomeyExam,
      {{{vanish("")}, {"!Fichier .exam illisible : No such file or directory"}},
       {{rewrite("", "INFO")}, {"!Fichier .exam invalide (section INFO absente)"}},
       {{change("", "1EXAM", "2EXAM")}, {"!Fichier .exam invalide (FILETYPE=1EXAM absent)"}},
       {{change("", "STATS_A2\r\n", "STATS_A2\n\n")}, {"!Table TOPO2_INF introuvable dans le fichier .exam"}},
       {{overwrite("EK_IMG", 0, "\0"s)}, {"!Catalogue EK_IMG introuvable dans le fichier .exam"}},
       {{change("", ",RAD", ",rad")}, {"!Table RAD absente du fichier .exam"}},
       {{change("", "IMG2,", "IMG9,")}, {"!Données DIO introuvables dans le fichier .exam"}},
       {{overwrite("IMG1\0"s, 255, "\xFF\xFF\xFF\xFF")}, {"!Données DIO introuvables dans le fichier .exam"}},
       {{change("", "A2\r\n4,", "A2\r\n0,")}, {"!Trop peu de points valides dans le fichier .exam"}}});
}

TEST(TomeyExam, RebuildsHeightsThatDisagreeWithThePowers) {
  // On a sphere of 7.5 mm, the last ring, at 5.1 mm, lies 7.5 - √(7.5² - 5.1²) = 2.0009 mm deep.
  const sandbox::Exam sphere{.cornea = {.k_flat = 7.5, .k_steep = 7.5, .eccentricity = 0}};
  // The heights are rebuilt when the catalogue names no HIT table, when HIT points at the data of
  // another entry, and when the data is zeroed. In the last case the heights never rise, so no
  // ring yields a gap to compare and the count stays below the 200 that are needed.
  const std::pair<std::vector<Edit>, bool> cases[] = {
      {{}, false},
      {{change("", "IMG3,HIT", "IMG3,PUP")}, true},
      {{change("", "IMG3,HIT", "IMG1,HIT")}, true},
      {{overwrite("IMG3\0"s, kExamData, std::string(34 * 1024, '\0'))}, true},
  };
  for (const auto& [edits, is_rebuilt] : cases) {
    // A new capture for each case, so that the message of one case cannot satisfy the next.
    const LogCapture log;
    const std::string points = read_edited(Format::TomeyExam, edits, sphere).value().pivot.points;
    // The last "e" is the height of the outermost ring, where the errors of the integration have
    // added up. Stored and rebuilt heights must both come within 0.0006 mm, so this line alone
    // cannot tell them apart.
    EXPECT_NEAR(std::stod(points.substr(points.rfind("\"e\":") + 4)), 2.0009, 0.0006);
    EXPECT_EQ(log.text().contains("hauteurs reconstruites depuis la puissance axiale"), is_rebuilt);
  }
}

TEST(TomeyExam, TakesRadiiForKeratometryAndAnyAxis) {
  const auto pivot_with = [](const char* record) {
    // Each record has the 20 characters of the one it replaces, hence the padding with zeros and a
    // space.
    return read_edited(Format::TomeyExam, {change("", "45.000,60,42.722,150", record)}, kToric).value().pivot;
  };
  // Values below 20 are taken as radii. 7.9 mm is the weaker power, so its axis counts: -30.4 +
  // 180 = 149.6, which rounds to 150.
  const PivotTopography radii = pivot_with("7.9000,-30.4,7.5,60 ");
  EXPECT_EQ(radii.k_flat, 7.9);
  EXPECT_EQ(radii.k_steep, 7.5);
  EXPECT_EQ(radii.k_axis, 150);
  // With equal powers the second axis is used. It is rounded after it was brought below 180, so
  // 179.6 gives 180 and not 0.
  EXPECT_EQ(pivot_with("45.0,60,45.000,179.6").k_axis, 180);
  // One implausible K discards the pair, even though the other is good.
  EXPECT_EQ(pivot_with("70.000,60,42.722,150").k_flat, std::nullopt);
}

TEST(TomeyExam, ReadsTheIdentityFromTheHeadOfTheFile) {
  const TempDir folder;
  const auto identity = [&](const std::vector<Edit>& edits) {
    Export files = export_files(Format::TomeyExam, {.coarse = true});
    for (const Edit& edit : edits) edit(files);
    return read_tomey_exam_patient(write_export(folder.path(), files)[0]);
  };
  // The date is stored percent-encoded, with + for the space. Shorter dates are padded with + to
  // the same length.
  const std::string written = "2024%2F03%2F07+14%3A05%3A09";
  const auto date = [&](std::string text) {
    text.resize(written.size(), '+');
    return identity({change("", written, text)}).value().capture_date;
  };
  // An hour of one digit loses the time but not the date.
  EXPECT_EQ(date("2023/5/7 9:05:00"), "2023-05-07T00:00:00");
  EXPECT_EQ(date("2021/02/30 10:00:00"), "2021-02-30T10:00:00");
  // A year before the accepted range leaves no date at all, but the identity itself is still
  // returned.
  EXPECT_EQ(date("1989/12/31 10:00:00"), std::nullopt);

  const Edit unknown_eye = change("", "RL\r\nR", "RL\r\nD");
  EXPECT_EQ(identity({unknown_eye}).value().eye, std::nullopt);
  // With neither an eye nor a name there is no identity, although the date is still in the file.
  EXPECT_FALSE(identity({unknown_eye, change("", "PT_NAME1,PT_NAME2", "PT_NAME3,PT_NAME4")}));

  // A well-formed entry: 256 bytes for the name with its leading zero, a little-endian length of
  // 0x40000, then that many bytes of data. It pushes the list of exams beyond the head of the
  // file, where the reader no longer looks.
  const std::string picture = "\0PICTURE"s + std::string(248, '\0') + "\0\0\4\0"s + std::string(0x40000, 'x');
  EXPECT_FALSE(identity({change("", "\0EK_EXAM_LIST"s, picture + "\0EK_EXAM_LIST"s)}));
}

TEST(Casia2, RefusesWhatItCannotUse) {
  // Five more line breaks after a title are passed over and a sixth is not. Two cells make a
  // point, so 28 columns on 8 lines give 14 × 8 = 112 points, while 24 give 96, fewer than the 100
  // required. In the second case both sizes are wrong, and the meridians are reported first.
  expect_texts(
      Format::Casia2,
      {{{vanish("")}, {"!Fichier Casia 2 illisible"}},
       {{change("", "(Y),8", "(Y),4"), change("", "(X),28", "(X),0")},
        {"!Nombre de méridiens Casia 2 invalide"}},
       {{change("", "(X),28", "(X),2001")}, {"!Nombre de points radiaux Casia 2 invalide"}},
       {{change("", "(Y),8", "(Y),abc")}, {"!Section [Axial Keratometric] introuvable"}},  // Not 32 lines.
       {{change("", "[Radius]", "[Radius],")}, {"!Section [Radius] introuvable"}},
       {{change("", "Keratometric]", "Keratometric]" + repeat("\n", 5))}, {}},
       {{change("", "Keratometric]", "Keratometric]" + repeat("\n", 6))},
        {"!Section [Axial Keratometric] introuvable"}},
       {{change("", "[Height", "[height")}, {"!Section [Height Anterior] introuvable"}},
       {{change("", "(X),28", "(X),24")}, {"!Trop peu de points valides dans l'export Casia 2"}}});
}

TEST(Casia2, SkipsEmptyCellsAndKeepsThePlaceOfUnreadableOnes) {
  const auto section = [](const char* title, const char* head, const char* filler) {
    return fmt::format("[{}]\nData\n{}", title, repeat(fmt::format("{}\n", head + repeat(filler, 2)), 32));
  };
  // Once empty cells are dropped, every second cell counts: the distances are 1, 2, 3, 6.001, 6
  // and 4. An x holds its place, so the unreadable third height removes the point at 3 mm and does
  // not shift the later ones. The radius of 3.9 mm is refused, which leaves the point at 2 mm
  // without a curvature. The slot at 6.001 goes, the one at 6 stays.
  const PivotTopography pivot =
      pivot_of(Format::Casia2, section("Radius", "1,,0,2,0,3,0,6.001,0,6,0,4", ",1") +
                                   section("Axial Keratometric", "7.5,x,3.9,x,7.5", ",7.5") +
                                   section("Height Anterior", "60,x,250,x,x,x,1,x,3000,x,1000", ",60"));
  EXPECT_TRUE(pivot.points.starts_with(R"([{"a":1,"c":45,"e":0.06,"m":0,"t":0},{"a":2,"e":0.25,"m":0,"t":0},)"
                                       R"({"a":6,"e":3,"m":0,"t":0},{"a":4,"e":1,"m":0,"t":0},)"))
      << pivot.points.substr(0, 200);
  // The text gives no sizes, so the defaults apply. No distance lies near 1.5 mm, hence no
  // keratometry.
  EXPECT_EQ(pivot.ring_number, 200);
  EXPECT_EQ(pivot.k_flat, std::nullopt);
}

TEST(Casia2, TakesTheFirstFlattestMeridianForTheAxis) {
  // Of 304 lines, line 95 lies at 95 × 360 / 304 = 112.5°, and the half degree rounds up.
  constexpr int kLines = 304;
  const auto section = [](const char* title, const std::function<double(int)>& cell) {
    std::string text = fmt::format("[{}]\nData\n", title);
    for (int line = 0; line < kLines; ++line) text += fmt::format("{0},0,{0},0\n", cell(line));
    return text;
  };
  // Lines 95 and 100 are as flat, with their opposite halves 152 lines on.
  const auto axial = [](int line) { return line % 152 == 95 || line % 152 == 100 ? 8.0 : 7.5; };
  const std::string text = fmt::format("Column Size (Y),{}\nRow Size (X),4\n", kLines) +
                           section("Radius", [](int) { return 1.5; }) + section("Axial Keratometric", axial) +
                           section("Height Anterior", [](int) { return 150; });
  // A byte-order mark must not hide the count on the first line: 32 lines would be taken for a turn.
  for (const std::string& written : {text, kByteOrderMark + text}) {
    const PivotTopography pivot = pivot_of(Format::Casia2, written);
    EXPECT_EQ(pivot.k_flat, 8);
    EXPECT_EQ(pivot.k_axis, 113);
    EXPECT_EQ(pivot.k_steep, 7.5);
    EXPECT_EQ(pivot.ring_number, 2);
    EXPECT_EQ(pivot.meridian_number, 304);
  }
}

TEST(Vx650, RefusesWhatItCannotUse) {
  // An index that is no number and a line without its separator each cost one meridian, which
  // leaves equal counts that are still below 8. 3,99 is read with its decimal comma and falls just
  // under the least corneal radius of 4 mm.
  expect_texts(Format::Vx650, {{{vanish("")}, {"!Fichier VX 650 illisible"}},
                               {{append("", "Radii_8=1\n")},
                                {"!Sections Ring_Geometry/Topography_Data invalides (9 / 8 méridiens)"}},
                               {{change("", "Radii_3", "Radii_x"), change("", "Axial_3=", "Axial_3 ")},
                                {"!Sections Ring_Geometry/Topography_Data invalides (7 / 7 méridiens)"}},
                               {{change("", "Axial_0=", "Axial_0=" + repeat("3,99 ", 5))},
                                {"!Trop peu de points valides dans l'export VX 650"}}});
}

TEST(Vx650, OrdersRowsByIndexAndSkipsUnreadableWords) {
  // Row 10 comes first in the file but must be written after row 2. Unlike in Casia 2, the
  // unreadable abc gives up its place: 0.5, 0.7 and 1 pair with 7.8, 15.01 and 7.8, and the middle
  // pair is refused as beyond 15 mm. The unreadable K1 does not hide the next one.
  const std::string rows =
      "K1=abc\nK1=7,72\nRadii_10=1\nAxial_10=7.5\nRadii_+2=0.5 0.7 1\nAxial_2 = 7,8 abc 15.01 7.8\n";
  // Six rows with the same index remain six meridians. With rows 2 and 10 they make the 8
  // required, and their 120 points pass the minimum of 100.
  const std::string more_rows =
      repeat("Radii_11=" + repeat("1 ", 20) + "\nAxial_11=" + repeat("8 ", 20) + "\n", 6);
  const PivotTopography pivot = pivot_of(Format::Vx650, rows + more_rows);
  // 0.016042 + 0.5 × (0.5 / √60.59 + 1 / √59.84) / 2 = 0.064419
  EXPECT_TRUE(pivot.points.starts_with(R"([{"a":0.5,"c":43.269,"e":0.016042,"m":0,"t":0},)"
                                       R"({"a":1,"c":43.269,"e":0.064419,"m":0,"t":0},{"a":1,"c":45,)"))
      << pivot.points.substr(0, 200);
  EXPECT_EQ(pivot.k_flat, 7.72);
  EXPECT_EQ(pivot.k_steep, std::nullopt);
  // Here K1 stands on the first line, right behind the mark.
  EXPECT_EQ(pivot_of(Format::Vx650, kByteOrderMark + rows.substr(rows.find("K1=7,72")) + more_rows).k_flat,
            7.72);
}

std::string visionix_text(int rings, const std::string& first_ring) {
  // All rings lie at 1 mm. The axial section has a single filled line, then blank ones up to the
  // number of rings. Each elevation line after the first has 7 values, so first_ring decides
  // whether there are 8 meridians.
  return "Radii\n" + repeat("1;", rings) + "\nSagittalAnterior\n7.5;0\n" + repeat("\n", rings - 1) +
         "ElevationAnterior\n" + first_ring + repeat("\n1;1;1;1;1;1;1", rings - 1);
}

TEST(Visionix, RefusesWhatItCannotUse) {
  // A decimal comma is not read in this format, so 5,0 leaves four radii. Five rings give 8 + 4 ×
  // 7 = 36 points, too few.
  expect_texts(
      Format::Visionix,
      {{{vanish("")}, {"!Fichier Visionix illisible"}},
       {{rewrite("", "Radii\n")}, {"!Section Radii introuvable"}},
       {{rewrite("", "Radii\n1;2;3;4;5,0")}, {"!Section Radii invalide"}},
       {{change("", "Sagittal", "sagittal")}, {"!Section SagittalAnterior introuvable"}},
       {{change("", "ElevationAnterior", "Elevation")}, {"!Section ElevationAnterior introuvable"}},
       {{rewrite("", visionix_text(20, "1"))}, {"!Matrices Visionix invalides (moins de 8 méridiens)"}},
       {{rewrite("", visionix_text(5, repeat("1;", 8)))},
        {"!Trop peu de points valides dans l'export Visionix"}},
       {{rewrite("", visionix_text(1001, repeat("1;", 1000)))},
        {"!Grille aberrante : 1001 anneaux × 1000 méridiens"}}});
}

TEST(Visionix, SkipsUnreadableCellsAndMarkedPoints) {
  const std::string keys =
      "SimKKs ;7.5\nSimKKf;abc\nSimKKf;7.85;mm\nLimbusR;5.915\n" + repeat("\n", 36) + "PupilR;1.5\n";
  const PivotTopography pivot =
      pivot_of(Format::Visionix, keys + visionix_text(20, "7,85;0;-998.9;-999;1;1;1;1;1"));
  EXPECT_TRUE(pivot.points.starts_with(R"([{"a":1,"c":45,"e":0,"m":0,"t":0},)"));
  EXPECT_TRUE(pivot.points.contains(R"({"a":1,"e":-998.9,"m":1,)"));
  // 7,85 is unreadable and gives up its place, so the 0 after it becomes meridian 0. The first
  // ring then has 8 values, of which -999 marks a missing one while -998.9 is an ordinary height.
  // That leaves 7 points, as on the other rings.
  EXPECT_EQ(pivot.point_count, 7 * 20);
  EXPECT_EQ(pivot.k_flat, 7.85);
  EXPECT_EQ(pivot.hvid, 11.83);
  EXPECT_FALSE(pivot.k_steep || pivot.pupil_diameter);
  EXPECT_EQ(pivot_of(Format::Visionix, kByteOrderMark + keys.substr(keys.find("SimKKf;7.85")) +
                                           visionix_text(20, repeat("1;", 8)))
                .k_flat,
            7.85);
}

std::string rexxam_text(const std::string& distances, const std::string& radii) {
  // The spaces around Radius check that titles are trimmed. A section needs its title, a header
  // and 360 lines.
  return " Radius \nheader\n" + repeat("label" + distances + "\n", 360) + "Axial\nheader\n" +
         repeat("label" + radii + "\n", 360);
}

TEST(Rexxam, RefusesWhatItCannotUse) {
  // In the last case each pair breaks one bound: a distance of 0, a radius of 3.999 mm, one of
  // 15.001 mm, and a distance equal to its radius of 5 mm.
  expect_texts(Format::Rexxam,
               {{{vanish("TOPO")}, {"!Fichier Rexxam illisible"}},
                {{change("TOPO", "Radius", "Radius,")}, {"!Section Radius introuvable"}},
                {{change("TOPO", "Axial\r\nAngle,Rings", "Axial")}, {"!Section Axial introuvable"}},
                {{rewrite("TOPO", rexxam_text(",0,100000,100000,500000", ",7800,3999,15001,5000"))},
                 {"!Trop peu de points valides dans l'export Rexxam"}}});
}

TEST(Rexxam, DerivesTheKeratometryFromItsPoints) {
  std::string distances;
  // Rings from 0.25 to 4 mm, in steps of 0.25 mm, on 360 half-meridians: 16 × 360 = 5760 points.
  for (int ring = 1; ring <= 16; ++ring) distances += fmt::format(",{}", ring * 25'000);
  const PivotTopography sphere = pivot_of(Format::Rexxam, rexxam_text(distances, repeat(",7800", 16)));
  EXPECT_EQ(sphere.point_count, 5760);
  EXPECT_EQ(sphere.k_flat, 7.8);
  EXPECT_EQ(sphere.k_axis, 0);
  // An exact sphere would give 0. The slope curves upwards, so the trapezoids make the heights
  // slightly too large, and the fit sees a faintly oblate shape.
  EXPECT_EQ(sphere.eccentricity, -0.027);

  // The empty cell keeps its place, and the first of two points equally near 1.5 mm counts.
  const PivotTopography sparse = pivot_of(Format::Rexxam, rexxam_text(",,125000,175000", ",7000,7500,8000"));
  EXPECT_EQ(sparse.k_steep, 7.5);
  EXPECT_EQ(sparse.eccentricity, std::nullopt);
  // 1.2 and 1.8 mm are 0.3 mm away, outside the zone.
  EXPECT_EQ(pivot_of(Format::Rexxam, rexxam_text(",120000,180000", ",7500,8000")).k_flat, std::nullopt);
}

}  // namespace
}  // namespace veltra::formats
