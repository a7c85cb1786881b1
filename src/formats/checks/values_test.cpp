/*
 * Feeds small edited exports to the format checks and compares the resulting points and header
 * values with figures worked out by hand. Most cases go through grid_of, which applies the edits
 * and reads the result, then points_of, which writes each point as one line of text. In those
 * lines -1 stands for a value that is missing or was rejected, and curvatures are expected in
 * dioptres, so a radius of 7.5 mm appears as 45 and 6.75 mm as 50. Keratometry is expected as
 * radii in mm.
 */
#include <gtest/gtest.h>

#include "formats/checks/sirius_bcs.h"
#include "formats/test_edits.h"

// Small exports written by hand, for the rules that a regular cornea does not show.
namespace veltra::formats {
namespace {

using namespace std::string_literals;

// value() takes it for granted that the read succeeds, so this suits only edits that leave a
// readable export.
TopoGrid grid_of(Format format, const std::vector<Edit>& edits) {
  return read_edited(format, edits).value().grid;
}

// "ring/meridian distance elevation curvature" for each point.
Texts points_of(const TopoGrid& grid) {
  Texts points;
  // The two kinds of grid keep their points in separate lists; reading the wrong one would miss
  // them.
  for (const TopoPoint& point : grid.is_cartesian ? grid.cartesian_points : grid.points) {
    points.push_back(fmt::format("{}/{} {:g} {:g} {:g}", point.ring, point.meridian, point.distance,
                                 point.elevation, point.curvature));
  }
  return points;
}

TEST(CheckedValues, TmsTablesLoseTheirSignsAndConvertByTheirUnit) {
  // Rows are meridians and columns rings. The empty first cell of the second RAD row removes point
  // 0/1 altogether, while the x in HIT and the 0 in ROC each cost one value of point 1/0.
  const std::vector<Edit> tables{rewrite("HIT", "-0.1,x\n0.3,0.4"), rewrite("RAD", "-1,2\n,4"),
                                 rewrite("ROC", "-7.5,0\n9,6.75")};
  const Texts converted{"0/0 1 0.1 45", "1/0 2 -1 -1", "1/1 4 0.4 50"};
  const auto with = [&](std::vector<Edit> edits) {
    edits.insert(edits.end(), tables.begin(), tables.end());
    return edits;
  };

  // No unit is written for these curvatures. Their median is 3.375, so they are taken as radii and
  // converted. 7.94 stays as the flat radius, and the date falls to the second, year-first
  // pattern.
  const TopoGrid tms4 = grid_of(
      Format::Tms4, with({change("XREF", "43.269", "7.94"), change("XREF", "07/03/2024", "2023/01/02")}));
  EXPECT_EQ(points_of(tms4), converted);
  EXPECT_EQ(tms4.k_flat, 7.94);
  EXPECT_EQ(tms4.capture_date, "2023-01-02T14:05:09");

  // Here the label rules: under "[mm]" the table is converted, and 43.269 is kept although it
  // looks like dioptres.
  const TopoGrid radii =
      grid_of(Format::Tms5, with({change("SaveIndex", "[D]", "[mm]"), change("SaveIndex", "44.408", "0")}));
  EXPECT_EQ(points_of(radii), converted);
  EXPECT_EQ(radii.k_flat, 43.269);
  EXPECT_EQ(radii.k_steep, -1);
  // With the SaveIndex unchanged the curvatures pass for dioptres, and 7.5 stays 7.5. Without a
  // SaveIndex the guess takes over and finds millimetres again.
  EXPECT_EQ(points_of(grid_of(Format::Tms5, with({})))[0], "0/0 1 0.1 7.5");
  EXPECT_EQ(points_of(grid_of(Format::Tms5, with({drop("SaveIndex")}))), converted);
}

TEST(CheckedValues, MedmontPadsItsMeridiansAndReadsTheEndOfItsName) {
  // Zero means no value, except for the distance of ring 0: that 0 is kept, while the second 0 in
  // the .dst file becomes -1.
  const TopoGrid grid = grid_of(
      Format::Medmont, {rewrite(".tgl", "7.5 0 6.75"), rewrite(".dst", "0\t0\t2"), rewrite(".hgt", "0 -0.1"),
                        rename(".tgl", "DE_LA_TOUR_MARIE_Droit_2024-03-07_14-05-09.tgl")});
  Texts points = points_of(grid);
  // Three written values still give 32 points. Ring 3, the first one past them, holds -1
  // throughout.
  EXPECT_EQ(points.size(), 32);
  points.resize(4);
  EXPECT_EQ(points, (Texts{"0/0 0 -1 45", "1/0 -1 0.1 -1", "2/0 2 -1 50", "3/0 -1 -1 -1"}));
  // Only the two words before the side are taken as the name; the earlier ones are dropped.
  EXPECT_EQ(grid.patient_name, "TOUR MARIE");
  EXPECT_EQ(grid.eye, std::nullopt);
}

TEST(CheckedValues, KeratographMergesItsFilesByTheTextOfEachPlace) {
  // Places are matched by their text: y= 0.10 and y= 0.1 are the same number but give two points
  // at 1/2, one with the height and one without. Segment 10 is written twice in each file and ends
  // with the curvature of the second line, 7.5, and the height of the first, 9.5. The line that
  // starts with a blank gives no point.
  const TopoGrid grid =
      grid_of(Format::Keratograph, {rewrite("CURVAT",
                                            "Seg: 10 y= 0.25 r(Sag)= 1.0 r(Tan)= 9.0\r"
                                            "Seg: 10 y= 0.25 r(Sag)= -1.0 r(Tan)= 7.5 more\r"
                                            "Seg:2y=0.10r(Sag)=1.0r(Tan)=0.00\r"
                                            " Seg: 3 y= 0.10 r(Sag)= 1.0 r(Tan)= 7.5"),
                                    rewrite("CORNEA",
                                            "Seg: 10 y= 0.25 x= 9.5\nSeg: 10 y= 0.25 x= 10.5\n"
                                            "Seg: 2 y= 0.1 x= 0.01")});
  EXPECT_EQ(points_of(grid), (Texts{"1/2 0.1 0.01 -1", "1/2 0.1 -1 -1", "2/10 0.25 9.5 45"}));
  // One more than the highest segment, 10, though only two segments hold points.
  EXPECT_EQ(grid.meridian_number, 11);
}

TEST(CheckedValues, KeratographReadsBothKindsOfPatientFile) {
  const auto xml_date = [](const char* text) {
    return grid_of(Format::Keratograph, {change(".xml", "2024-03-07T14:05:09", text)}).capture_date;
  };
  // A date alone is set to midnight. A fraction is written out to six digits and the offset is
  // kept, but a leading blank makes the date unreadable.
  EXPECT_EQ(xml_date("2019-03-12"), "2019-03-12T00:00:00");
  EXPECT_EQ(xml_date("2019-03-12 10:20:30.250+01:00"), "2019-03-12T10:20:30.250000+01:00");
  EXPECT_EQ(xml_date(" 2019-03-12"), std::nullopt);
  // Day first, with a month of one digit and a year of two: 98 becomes 1998. The time comes from
  // the part of the file left unchanged.
  EXPECT_EQ(grid_of(Format::Easygraph, {change("EXAM", "07.03.24", "12.3.98")}).capture_date,
            "1998-03-12T14:05:09");

  // With Patient as the root element its LastName is not picked up. The name is then a lone space
  // and the eye an empty string, rather than no value.
  const TopoGrid at_root =
      grid_of(Format::Keratograph, {rewrite(".xml", "<Patient><LastName>A</LastName></Patient>")});
  EXPECT_EQ(at_root.patient_name, " ");
  EXPECT_EQ(at_root.eye, "");
}

TEST(CheckedValues, AtlasTellsDecimalCommasFromSeparators) {
  const std::string title = "Ring, Point, Distance(MM), Elevation(MM), Power(D), Valid, Extrapolate\n";
  // A comma followed by a blank separates fields, and one inside a number is its decimal mark:
  // "43,1, 1" holds 43.1 and 1. The row after #End_Table is ignored until a new title opens a
  // table, whose rows may lack the last two columns.
  const TopoGrid grid = grid_of(
      Format::Atlas, {rewrite("", title + "0, 0, 0, 0, 43,1, 1, 0\nK_Flat_Power, 45,00\n#End_Table\n" +
                                      "5, 5, 1, 1, 40\nExport_Date_Time, 2019-05-14T10:23:45,5\n" + title +
                                      "1, 3, 0,5, 0,016, 42")});
  EXPECT_EQ(points_of(grid), (Texts{"0/0 -1 -1 43.1", "1/3 0.5 0.016 42"}));
  // The highest point number, 3, plus one.
  EXPECT_EQ(grid.meridian_number, 4);
  // The export gives 45,00 dioptres; the grid keeps the radius.
  EXPECT_EQ(grid.k_flat, 7.5);
  EXPECT_EQ(grid.patient_name, std::nullopt);
  EXPECT_EQ(grid.capture_date, "2019-05-14T10:23:45.500000");
}

// Local powers of 44 − 0.5·d² D: the axial power, their mean from the centre, is 44 − 0.5·d²/3.
TEST(CheckedValues, AtlasLocalPowersBecomeAxialOnes) {
  const std::string title = "Ring, Point, Distance(MM), Elevation(MM), Power(D), Valid, Extrapolate\n";
  const auto read = read_edited(Format::Atlas, {rewrite("", title + "0, 0, 1, 0.064, 43.5, 1, 0\n"
                                                                    "1, 0, 2, 0.259, 42, 1, 0\n"
                                                                    "2, 0, 3, 0.591, 39.5, 1, 0\n")});
  // The conversion is checked in the pivot. At 3 mm the local power is 39.5 and the axial one 44 −
  // 0.5·9/3 = 42.5; at 1 mm they are 43.5 and 43.833. The heights pass through unchanged.
  EXPECT_EQ(read.value().pivot.points, R"([{"a":1,"c":43.833,"e":0.064,"m":0,"r":0,"t":0},)"
                                       R"({"a":2,"c":43.333,"e":0.259,"m":0,"r":1,"t":0},)"
                                       R"({"a":3,"c":42.5,"e":0.591,"m":0,"r":2,"t":0}])");
}

TEST(CheckedValues, Ca200ReadsItsDistancesAskew) {
  // Six distances, 10 to 15, come before the dashes and six heights after them, three for each
  // ring. The heights are read in order, but meridian 0 takes the third distance of its ring and
  // meridian 2 the second: 12 and 11, then 15 and 14. Meridian 1 gets 6 and no height in both
  // rings, even where the height 5 is written.
  const TopoGrid grid = grid_of(
      Format::Ca200, {drop("_instant"), rewrite("_elev",
                                                "Elevazione\nOcchio: D\nN Anelli: 2\nN Semimeridiani: 3\n"
                                                "10\n11\n12\n13\n14\n15\n------\n1\nx\n3\n4\n5\n6")});
  EXPECT_EQ(points_of(grid), (Texts{"0/0 12 1 -1", "0/1 6 -1 -1", "0/2 11 3 -1", "1/0 15 4 -1", "1/1 6 -1 -1",
                                    "1/2 14 6 -1"}));
  // The eye is written here as a capital D, which is not one of the letters this format uses.
  EXPECT_EQ(grid.eye, std::nullopt);
}

TEST(CheckedValues, OrbscanTakesBothMapsFromOneFile) {
  // The places come from the first map: the 9s that label the second appear in no point. A
  // curvature loses its sign, so -7.5 gives 45, while a height keeps it, as -0.2 shows. NULL and 0
  // both count as missing.
  const TopoGrid grid = grid_of(
      Format::Orbscan,
      {drop("bis"), rewrite("1.TXT",
                            "Anterior Tangential\rX[mm][mm]::0\t-7.5\t0\rX[mm][mm]::1\tNULL\t6.75\rY::0\t1\r"
                            "True Elevation Anterior\rX[][]::9\t0\t-0.2\rX[][]::9\t0.3\tNULL\rY::9\t9")});
  EXPECT_EQ(points_of(grid), (Texts{"0/0 0 -1 45", "0/1 0 -0.2 -1", "1/0 1 0.3 -1", "1/1 1 -1 50"}));
  EXPECT_EQ(grid.warnings, Texts{});
}

// Heights are kept in mm: a map written in micrometres is brought to mm, one in mm or unlabelled stays.
TEST(CheckedValues, OrbscanHeightsFollowTheirUnitLabel) {
  const auto heights_in = [](std::string_view unit) {
    const std::string map = fmt::format(
        "Anterior Tangential\nX[mm][KD]::0\t43\t44\nX[mm][KD]::1\t45\t46\nY::0\t1\n"
        "True Elevation Anterior\nX[mm][{0}]::0\t-12.5\t0\nX[mm][{0}]::1\t300\tNULL\nY::0\t1",
        unit);
    return points_of(grid_of(Format::Orbscan, {drop("bis"), rewrite("1.TXT", map)}));
  };
  // -12.5 µm becomes -0.0125 mm and 300 µm becomes 0.3 mm; the zero and the NULL are missing
  // heights.
  const Texts in_mm{"0/0 0 -0.0125 43", "0/1 0 -1 44", "1/0 1 0.3 45", "1/1 1 -1 46"};
  // The first two labels look alike but differ: one starts with the micro sign, the other with the
  // Greek letter mu. Both spellings must stay in the list.
  for (const std::string_view unit : {"µm", "μm", "um", "microns"})
    EXPECT_EQ(heights_in(unit), in_mm) << unit;
  EXPECT_EQ(heights_in("mm")[2], "1/0 1 300 45");
  EXPECT_EQ(heights_in("")[0], "0/0 0 -12.5 43");
}

TEST(CheckedValues, SiriusCsvNeedsBothCellsOfAPoint) {
  // Rows are rings and columns meridians. The last height row holds a single cell, so point 1/1
  // loses its curvature of 7,5 as well. A radius of 150 is rejected, the height -0,012 loses its
  // sign, and the second row under Radii is ignored.
  const TopoGrid grid =
      grid_of(Format::SiriusCsv,
              {rewrite("",
                       "Patient_Last_Name; DUPONT ;x\nExport_Date;2024-03-15\nRadii\n0, 5;1;\n9;9;9;\n"
                       "Tangential\n7,5;150;\n6,75;7,5;\nElevation\n-0,012;0,2;\n0")});
  EXPECT_EQ(points_of(grid), (Texts{"0/0 0.5 0.012 45", "0/1 0.5 0.2 -1", "1/0 1 -1 50", "1/1 1 -1 -1"}));
  EXPECT_EQ(grid.patient_name, "DUPONT");
  EXPECT_EQ(grid.capture_date, std::nullopt);
}

TEST(CheckedValues, SiriusCsvKeepsAMeridianCountAnnouncedBeyondItsTables) {
  // The announced count reaches meridian_number, but only the one place that the tables hold
  // becomes a point.
  const TopoGrid grid = grid_of(
      Format::SiriusCsv,
      {rewrite("", "Exam_Number_of_Meridians;2000000\nRadii\n0,5;\nTangential\n7,5;\nElevation\n0,1;")});
  EXPECT_EQ(points_of(grid), Texts{"0/0 0.5 0.1 45"});
  EXPECT_EQ(grid.ring_number, 1);
  EXPECT_EQ(grid.meridian_number, 2'000'000);
  EXPECT_EQ(grid.warnings, Texts{});
}

TEST(CheckedValues, SiriusBcsIsReadMeridianByMeridianAsThePlatformWould) {
  // Copies the floats as they lie in memory, four bytes each.
  const auto floats = [](std::vector<float> values) {
    return std::string(reinterpret_cast<const char*>(values.data()), 4 * values.size());
  };
  // lowest() is the most negative float and marks an empty cell here; min() would be the smallest
  // positive one.
  const float none = std::numeric_limits<float>::lowest();
  // The s suffix keeps the zero bytes, at which a plain literal would end. The dates stand in
  // literals of their own because digits straight after \0 would be read as part of the escape.
  const TopoGrid grid =
      check_sirius_bcs("\x08\0 \0\x08\0\0\0"s + "20240307" + "\x10\0\x30\0\x08\0\0\0"s + "19880504" +
                       " \0`\0\1\0\0\0R#\0\2\0\2\0\0\0\2\0#\0\3\0\2\0\0\0\2\0#\0\x16\0\4\0\0\0"s +
                       floats({0.5}) + "#\0\0\2\x10\0\0\0"s + floats({7.5, 6.75, none, 7.5}) +
                       "#\0\x10\2\x10\0\0\0"s + floats({-3, -3.25, 4, none}))
          .value();
  // The values run along one meridian before the next: 7.5 and 6.75 are rings 0 and 1 of meridian
  // 0. The heights -3 and -3.25 there give 0.25 at ring 1. The single radius 0.5 belongs to ring
  // 1, as ring 0 lies at distance 0.
  EXPECT_EQ(points_of(grid), (Texts{"0/0 0 -1 45", "0/1 0 -1 -1", "1/0 0.5 0.25 50", "1/1 0.5 -1 45"}));
  EXPECT_EQ(grid.eye, "OS");
  EXPECT_EQ(grid.capture_date, "1988-05-04T00:00:00");
}

TEST(CheckedValues, OpdScanNumbersRingsAcrossTheExamsOfOneEye) {
  const auto exam = [](const char* eye, const char* point) {
    return fmt::format(
        "<Exam Eye='{}'><CurvatureData type='Axial "
        "Anterior'><DataPoint>{}</DataPoint></CurvatureData></Exam>",
        eye, point);
  };
  // The first exam sets the eye, so the left one in between adds no point and uses up no ring
  // number: the third exam gives ring 1. The angle ' +12' is read as 12.
  const TopoGrid grid = grid_of(
      Format::OpdScan,
      {rewrite("", "<OPD-Scan3>" + exam("R", "<Polar t=' +12' r='1'/><Curvature>7.5</Curvature>") +
                       exam("L", "<Polar t='12' r='2'/>") +
                       exam("R", "<Polar r='3' t='12'/><Height>0.6</Height><Curvature>0</Curvature>"))});
  EXPECT_EQ(points_of(grid), (Texts{"0/12 1 -1 45", "1/12 3 0.6 -1"}));
  EXPECT_EQ(grid.eye, "OD");
}

// The exams are gathered by the name of their patient: a word put in place of a name that the export
// lacks would make one patient of every exam that names nobody.
TEST(CheckedValues, OnlyTheNamesThatTheExportGivesNameThePatient) {
  // Renaming a key takes that name out of the export. One name left must stand alone, without a
  // stray blank, and with none left the result must be no value rather than an empty text.
  const struct {
    Format format;
    std::vector<Edit> edits;
    std::optional<std::string> name;
  } cases[] = {
      {Format::Atlas, {}, "Léa DUPONT"},
      {Format::Atlas, {change("", "Patient_First_Name", "Other")}, "DUPONT"},
      {Format::Atlas,
       {change("", "Patient_First_Name", "Other"), change("", "Patient_Last_Name", "Other")},
       {}},
      {Format::SiriusCsv, {}, "Léa DUPONT"},
      {Format::SiriusCsv, {change("", "Patient_Last_Name", "Other")}, "Léa"},
      {Format::SiriusCsv,
       {change("", "Patient_First_Name", "Other"), change("", "Patient_Last_Name", "Other")},
       {}},
  };
  for (const auto& [format, edits, name] : cases) {
    EXPECT_EQ(grid_of(format, edits).patient_name, name) << sandbox::name_of(format);
  }
}

// Where the names of an exam's files tell no eye, the page offers the exam for the eye its export names,
// and for that eye alone. The instruments write one letter for each eye: another text names neither.
TEST(CheckedValues, OnlyTheInstrumentsLettersNameAnEye) {
  // Case matters: the Ca200 writes small letters and the OpdScan capitals, and the same letter in
  // the other case gives no eye.
  const struct {
    Format format;
    std::string written;
    std::optional<std::string> eye;
  } cases[] = {
      {Format::Ca200, "Occhio: s", "OS"},   {Format::Ca200, "Occhio: d", "OD"},
      {Format::Ca200, "Occhio: D", {}},     {Format::Ca200, "Occhio: ?", {}},
      {Format::OpdScan, "Eye=\"L\"", "OS"}, {Format::OpdScan, "Eye=\"R\"", "OD"},
      {Format::OpdScan, "Eye=\"OD\"", {}},  {Format::OpdScan, "Eye=\"r\"", {}},
  };
  for (const auto& [format, written, eye] : cases) {
    // The left eye's export, with its eye written otherwise.
    const std::string left = format == Format::Ca200 ? "Occhio: s" : "Eye=\"L\"";
    std::vector<Edit> edits;
    // The reference extends the life of the returned export to the end of the loop. Only files
    // that hold the eye's text get an edit.
    for (const Export& files = export_files(format, {.cornea = {.side = Side::Left}, .coarse = true});
         const auto& file : files) {
      if (file.bytes.contains(left)) edits.push_back(change(file.name, left, written));
    }
    EXPECT_EQ(grid_of(format, edits).eye, eye) << written;
  }
}

TEST(CheckedValues, PentacamCentresItsCellsAndKeepsTheFirstOfEachKey) {
  // Each replacement ends with the key it replaced, so the old row follows as a second "Matrix 0"
  // and must be ignored.
  const TopoGrid grid =
      grid_of(Format::Pentacam, {change(".ELE", "Matrix 0=", "Matrix 0=5 0 -1 x -2 \nMatrix 0="),
                                 change(".CUR", "Matrix 0=", "Matrix 0=7.5 0 -1 6.75 \nMatrix 0="),
                                 change(".ELE", "DUPONT", "DE LA TOUR")});
  Texts points = points_of(grid);
  points.resize(5);
  // Five cells 0.1 apart start at 0.1 · (0 − 5/2) = -0.25 and so end at 0.15. Heights go from
  // micrometres to mm, 5 to 0.005, and a cell of 0, -1 or x is missing.
  EXPECT_EQ(points, (Texts{"0/0 -0.25 0.005 45", "1/0 -0.15 -1 -1", "2/0 -0.05 -1 -1", "3/0 0.05 -1 50",
                           "4/0 0.15 -0.002 -1"}));
  // Blanks inside the last name become underscores, so the only blank left parts the two names.
  EXPECT_EQ(grid.patient_name, "Léa DE_LA_TOUR");
}

}  // namespace
}  // namespace veltra::formats
