/*
 * Writes simulated exams in the supported formats, reads them back and holds the resulting points
 * against curvatures and heights computed here. Conic is the reference wherever the cornea is a
 * plain toric one. The first test walks a table with one row per format and passes each point list
 * to a shared checker. Others fill a grid by hand or generate an Orbscan map, so that the step
 * from tangential to axial curvature and the resampling around the centre are tested with known
 * input. The last two look at where a cone ends up and at the identity held in Tomey files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/json.h"
#include "formats/checks.h"
#include "formats/native.h"
#include "formats/pivot.h"
#include "formats/test_edits.h"

// One cornea through every format, against its geometry worked out here.
namespace veltra::formats {
namespace {

// Radii in millimetres, so the flat one is the larger: 337.5 / 7.9 is 42.7 D, against 45 D for
// 337.5 / 7.5.
constexpr double kFlat = 7.9;
constexpr double kSteep = 7.5;
constexpr double kAxis = 30;
constexpr double kEccentricity = 0.55;

// Conic takes this cornea by default, so the exam that is written and the geometry it is compared
// with change together.
const sandbox::Exam kExam{.cornea = {.side = Side::Left,
                                     .k_flat = kFlat,
                                     .k_steep = kSteep,
                                     .axis = kAxis,
                                     .eccentricity = kEccentricity}};

// The conic of one meridian, whose axial radius at 1.5 mm is the keratometry.
struct Conic {
  // Curvature, not radius, varies with the cosine of twice the angle from the axis. On the axis
  // cos2 is 1 and the zone radius is k_flat; a quarter turn away it is -1 and gives k_steep.
  explicit Conic(double angle, const sandbox::Cornea& cornea = kExam.cornea)
      : eccentricity(cornea.eccentricity) {
    const double cos2 = std::cos(2 * (angle - cornea.axis * std::numbers::pi / 180));
    const double zone_radius =
        2 / (1 / cornea.k_flat + 1 / cornea.k_steep + (1 / cornea.k_flat - 1 / cornea.k_steep) * cos2);
    // Solves axial(1.5) = zone_radius for the apex. On the flat meridian that is sqrt(7.9² -
    // 0.825²), about 7.857 mm.
    apex = std::sqrt(std::pow(zone_radius, 2) - std::pow(1.5 * eccentricity, 2));
  }
  double axial(double distance) const { return std::hypot(apex, eccentricity * distance); }
  // Equal to the axial radius at the apex and larger than it further out, as long as the
  // eccentricity is not zero.
  double tangential(double distance) const { return std::pow(axial(distance), 3) / (apex * apex); }
  // Depth below the apex. It needs an eccentricity other than 1, which would divide by zero, and a
  // distance at which the root's argument is not negative.
  double sag(double distance) const {
    const double shape = 1 - eccentricity * eccentricity;
    return (apex - std::sqrt(apex * apex - shape * distance * distance)) / shape;
  }

  double eccentricity;
  double apex;
};

// The curvature that the export holds. Every point list carries axial curvatures all the same.
enum Trait { kTangential = 1, kCartesian = 2, kNoK = 4, kFlatE = 8, kSteepE = 16, kNoRingKey = 32 };

// What one format must give back. A row that stops after the points expects neither a name nor a
// date.
struct Expected {
  Format format;
  // Trait values joined with |, which gives an int because the enum is unscoped.
  int traits;
  std::uint64_t rings;
  std::uint64_t meridians;
  // Kept apart from rings times meridians, because a format may lose points: Ca200 gives 31 fewer
  // than 32 * 300.
  std::uint64_t points;
  std::optional<std::string> name;
  std::optional<std::string> date;
};

constexpr const char* kDay = "2024-03-07";
constexpr const char* kMoment = "2024-03-07T14:05:09";

const Expected kExpected[] = {
    {Format::Atlas, kTangential, 32, 300, 9600, "Léa DUPONT", kMoment},
    {Format::Ca200, kTangential, 32, 300, 9600 - 31, "DUPONT Léa", kDay},  // The skew runs off the last ring.
    {Format::Casia2, kFlatE | kSteepE | kNoRingKey, 200, 48, 9600},
    {Format::Easygraph, kTangential | kNoK, 41, 256, 10496, "DUPONT Léa", kMoment},
    {Format::Keratograph, kTangential, 41, 256, 10496, "Léa DUPONT", kMoment},
    {Format::Medmont, kTangential | kNoK, 32, 300, 9600, "DUPONT Léa", kMoment},
    {Format::OpdScan, 0, 30, 360, 10800, "DUPONT Léa", kMoment},
    {Format::Orbscan, kTangential | kCartesian | kNoK, 45, 256, 45 * 256, "Léa DUPONT", kMoment},
    {Format::Pentacam, kCartesian | kNoK, 45, 256, 45 * 256, "Léa DUPONT", kDay},
    {Format::Rexxam, kFlatE | kSteepE | kNoRingKey, 30, 360, 10800},
    {Format::SiriusBcs, kTangential | kNoK, 39, 256, 9984, "DUPONT^Léa", "2024-03-07T00:00:00"},
    {Format::SiriusCsv, kTangential, 39, 256, 9984, "Léa DUPONT", kDay},
    {Format::Tms4, 0, 34, 256, 8704, "DUPONT Léa", kMoment},
    {Format::Tms5, kFlatE | kSteepE, 34, 256, 8704, "DUPONT Léa", kMoment},
    {Format::TomeyExam, kFlatE | kSteepE, 34, 256, 8704},
    {Format::TomeyTms, kFlatE | kSteepE, 34, 256, 8704},
    {Format::Visionix, kNoRingKey, 39, 256, 9984},
    {Format::Vx650, kFlatE | kNoRingKey, 39, 256, 9984},
};

// When a value is rightly absent, value_or makes the second check compare the expected number with
// itself, so it passes. A failed ASSERT leaves only this helper, and the caller goes on to its
// next check.
void expect_value(std::optional<double> value, bool is_expected, double expected, double tolerance) {
  ASSERT_EQ(value.has_value(), is_expected);
  EXPECT_NEAR(value.value_or(expected), expected, tolerance);
}

// Keeps the worst gap over the whole list and asserts once at the end, so a wrong format gives a
// few failures and not one for each of some ten thousand points.
void expect_points_on_cornea(const Json& points, const Expected& expected) {
  const bool is_cartesian = expected.traits & kCartesian;
  const bool is_tangential = expected.traits & kTangential;
  double power_gap = 0;
  double height_gap = 0;
  double angle_gap = 0;
  for (const Json& point : points) {
    const auto distance = point.at("a").get<double>();
    const auto angle = point.at("t").get<double>();
    if (is_cartesian && distance > 4.25) continue;  // Resampling blurs the rim.
    const Conic conic(angle);
    const double radius = conic.axial(distance);
    // The meridian index as a fraction of a turn: 75 out of 300 is 0.25, so the point's angle must
    // be close to 1.5708.
    const double turn = point.at("m").get<double>() / static_cast<double>(expected.meridians);
    power_gap = std::max(power_gap, std::abs(point.at("c").get<double>() - 337.5 / radius));
    // A missing height counts as 0 and so fails except right at the apex: at 1 mm the sag is
    // already about 0.06 mm.
    height_gap = std::max(height_gap, std::abs(point.value("e", 0.0) - conic.sag(distance)));
    angle_gap = std::max(angle_gap, std::abs(angle - 2 * std::numbers::pi * turn));
  }
  // A cartesian map's astigmatism is kept apart from the mix of cells around the centre.
  const double power_tolerance = is_tangential ? (is_cartesian ? 0.003 : 0.002) : 0.006;
  EXPECT_LT(power_gap, power_tolerance);
  EXPECT_LT(height_gap, 0.0005);
  EXPECT_LT(angle_gap, 0.000006);
  // The last point stands for the list here, which must therefore not be empty.
  EXPECT_EQ(points.back().contains("r"), !(expected.traits & kNoRingKey));
}

TEST(RoundTrip, EveryFormatGivesTheSameCornea) {
  // Without this, a format added to the sandbox but not to the table would go untested unnoticed.
  ASSERT_EQ(std::size(kExpected), sandbox::readable_formats().size());
  for (const Expected& expected : kExpected) {
    SCOPED_TRACE(name_of(expected.format));
    // No edits, and kExam in place of the coarse exam that read_edited uses by default.
    const auto read = read_edited(expected.format, {}, kExam);
    ASSERT_TRUE(read) << read.error();
    const auto& [pivot, grid] = *read;
    EXPECT_EQ(grid.warnings, Texts{});
    // This is the kind of curvature the file held; the pivot's points are checked as axial ones
    // whatever it says.
    EXPECT_EQ(grid.is_tangential, (expected.traits & kTangential) != 0);
    EXPECT_EQ(grid.patient_name, expected.name);
    EXPECT_EQ(grid.capture_date, expected.date);
    // The eye is expected only from formats that also give a name.
    EXPECT_EQ(grid.eye.value_or(""), expected.name ? "OS" : "");

    expect_value(pivot.k_flat, !(expected.traits & kNoK), kFlat, 0.0002);
    expect_value(pivot.k_steep, !(expected.traits & kNoK), kSteep, 0.0002);
    // The Rexxam writes whole micrometres, which leaves the flattest few degrees equal.
    expect_value(pivot.k_axis, !(expected.traits & kNoK), kAxis, expected.format == Format::Rexxam ? 2 : 0);
    expect_value(pivot.eccentricity, expected.traits & kFlatE, kEccentricity, 0.003);
    expect_value(pivot.steep_eccentricity, expected.traits & kSteepE, kEccentricity, 0.003);
    // Only Visionix gives this value, and only Visionix and Vx650 the pupil below. Both must come
    // back exact.
    expect_value(pivot.hvid, expected.format == Format::Visionix, 11.8, 0);
    expect_value(pivot.pupil_diameter,
                 expected.format == Format::Visionix || expected.format == Format::Vx650, 4.2, 0);

    const Json points = parse_json(pivot.points).value();
    EXPECT_EQ(pivot.ring_number, expected.rings);
    EXPECT_EQ(pivot.meridian_number, expected.meridians);
    // The stored count and the length of the list are separate values, so each is checked.
    EXPECT_EQ(pivot.point_count, expected.points);
    EXPECT_EQ(points.size(), expected.points);
    expect_points_on_cornea(points, expected);
  }
}

// Rings unevenly spaced, a missing ring, no centre and two meridians listed together, as exports have.
TEST(RoundTrip, TangentialCurvaturesBecomeAxialOnes) {
  TopoGrid grid{.is_tangential = true};
  // Room for four meridians, of which only 0 and 1 are filled: 24 points must come out, not 48.
  ASSERT_TRUE(size_grid(grid, 12, 4));
  const double distances[] = {0.3, 0.5, 0.6, 0.9, 1.2, 1.6, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5};
  for (std::uint64_t ring = 0; ring < std::size(distances); ++ring) {
    for (std::uint64_t meridian : {0, 1}) {
      const double distance = distances[ring];
      const Conic conic(meridian_angle(meridian, 4));
      // False only for ring 6, at 2.0 mm, on meridian 0. Its power is stored as 0, which stands
      // for a missing measurement, while its height is kept.
      const bool measured = ring != 6 || meridian == 1;
      ASSERT_TRUE(add_point(grid, ring, meridian, distance, conic.sag(distance),
                            measured ? 337.5 / conic.tangential(distance) : 0.0));
    }
  }
  const Json points = parse_json(build_pivot(grid).value().points).value();
  ASSERT_EQ(points.size(), 24);
  for (const Json& point : points) {
    const auto distance = point.at("a").get<double>();
    // A point may lack its power only at 2.0 mm, where one was left out. Everywhere else the axial
    // power must be right in spite of the gap.
    if (!point.contains("c")) {
      EXPECT_EQ(distance, 2.0);
      continue;
    }
    const double axial = 337.5 / Conic(point.at("t").get<double>()).axial(distance);
    EXPECT_NEAR(point.at("c").get<double>(), axial, 0.004) << "at " << distance << " mm";
  }
}

// An Orbscan map of tangential powers in keratometric dioptres, every `step` mm out to 4.5 mm.
std::string orbscan_map(double step, const std::function<double(double distance, double angle)>& power) {
  // Rows and columns run from -half to half, so one node falls exactly on the centre. With a step
  // of 0.2, 22.5 rounds up to 23 and the outermost nodes, at 4.6 mm, are all NULL.
  const int half = static_cast<int>(std::lround(4.5 / step));
  std::string text = "Map:: Keratometric Tangential\r\n";
  for (int row = -half; row <= half; ++row) {
    // Rows carry x and columns y. Positions are written with two decimals, so a step must be a
    // multiple of 0.01 mm.
    text += fmt::format("X [mm], Value [KD]::{:.2f}", row * step);
    for (int column = -half; column <= half; ++column) {
      const double x = row * step;
      const double y = column * step;
      text += std::hypot(x, y) <= 4.5 ? fmt::format("\t{:.4f}", power(std::hypot(x, y), std::atan2(y, x)))
                                      : "\tNULL";
    }
    text += "\r\n";
  }
  // The y of each column comes last, in the same order and number as the values of a row.
  text += "Y [mm]::";
  for (int column = -half; column <= half; ++column) text += fmt::format("\t{:.2f}", column * step);
  return text + "\r\n";
}

// Takes the map through the real file reader, then build_pivot. A failure in either makes value()
// throw, which fails the calling test.
Json orbscan_points(const std::string& map) {
  const TempDir folder;
  const fs::path file = folder.write("1.TXT", map);
  const TopoGrid grid = check_orbscan_export(std::span(&file, 1)).value();
  return parse_json(build_pivot(grid).value().points).value();
}

// 43 D with a central steepening of 5 D, a Gaussian of 0.8 mm. The axial power at a distance is the mean
// of the tangential one from the centre out to it, and at the apex both are one.
constexpr double kSigma = 0.8;
double steepened_tangential(double distance) {
  return 43 + 5 * std::exp(-distance * distance / (2 * kSigma * kSigma));
}
double steepened_axial(double distance) {
  // The mean below would be 0 / 0 here; its limit is the tangential power itself.
  if (distance == 0) return steepened_tangential(0);
  // The integral of the Gaussian from 0 to the distance, before the factor 5. At 1 mm it is about
  // 0.791, which gives 43 + 5 * 0.791 = 46.95 D.
  const double integral =
      kSigma * std::sqrt(std::numbers::pi / 2) * std::erf(distance / (kSigma * std::sqrt(2)));
  return 43 + 5 * integral / distance;
}

TEST(RoundTrip, ACentralConeOnAnOrbscanMapShowsOnTheAxialOne) {
  // Checks the reference itself first, since the literals 48.0 and 46.95 are used again below.
  ASSERT_NEAR(steepened_axial(0), 48.0, 1e-9);
  ASSERT_NEAR(steepened_axial(1), 46.95, 0.005);
  struct Case {
    double step;              // mm, of the map's grid
    double apex_tolerance;    // D, of 48.0 at the apex (which read 46.8, 44.2 and 43.0)
    double within_tolerance;  // D, of the mean of the tangential power out to 3 mm (46.95 at 1 mm)
  };
  // The widest step gets more room because the cone is steep next to it: within one 0.5 mm cell
  // the tangential power falls from 48 to about 47.1 D.
  const Case cases[] = {{0.1, 0.3, 0.3}, {0.2, 0.3, 0.3}, {0.5, 0.3, 0.7}};
  for (const auto& [step, apex_tolerance, within_tolerance] : cases) {
    SCOPED_TRACE(fmt::format("a grid of {} mm", step));
    const Json points = orbscan_points(
        orbscan_map(step, [](double distance, double) { return steepened_tangential(distance); }));
    // Counted so that the checks at the apex and at 1 mm cannot pass merely because no point lies
    // there. The exact comparisons of distances rest on these counts too.
    std::size_t apices = 0;
    std::size_t at_1_mm = 0;
    for (const Json& point : points) {
      const auto distance = point.at("a").get<double>();
      const auto power = point.at("c").get<double>();
      if (distance == 0) {
        EXPECT_NEAR(power, 48.0, apex_tolerance);
        ++apices;
      } else if (distance == 1) {
        EXPECT_NEAR(power, 46.95, within_tolerance) << "on meridian " << point.at("m");
        ++at_1_mm;
      }
      if (distance <= 3) {
        ASSERT_NEAR(power, steepened_axial(distance), within_tolerance) << "at " << distance;
      }
    }
    EXPECT_EQ(apices, 256);
    EXPECT_EQ(at_1_mm, 256);
  }
}

// Its centre has no direction, and an instrument may give it the mean of all or the power along one.
TEST(RoundTrip, AToricOrbscanMapGivesTheAxialPowerUpToItsCentre) {
  // At the centre orbscan_map passes atan2(0, 0), which is 0, so this one gives the power along
  // meridian 0 there.
  const auto along = [](double distance, double angle) { return 337.5 / Conic(angle).tangential(distance); };
  // Differs from along only at the centre, where it averages the apical power over 360 directions
  // one degree apart.
  const auto mean = [&](double distance, double angle) {
    if (distance > 0) return along(distance, angle);
    double sum = 0;
    for (int degree = 0; degree < 360; ++degree) sum += along(0, degree * std::numbers::pi / 180);
    return sum / 360;
  };
  // Takes the centre's power along 1 radian, a direction that is neither a grid axis nor a
  // principal meridian.
  const auto one_way = [&](double distance, double angle) {
    return along(distance, distance > 0 ? angle : 1);
  };
  struct Case {
    std::string_view centre;
    double step;
    std::function<double(double, double)> power;
    double tolerance;
  };
  // The three kinds of centre must meet the same tolerance at 0.1 mm, so the result may not depend
  // on which one the map holds. Coarser grids are given more room.
  const Case cases[] = {{"along meridian 0", 0.1, along, 0.003},
                        {"the mean", 0.1, mean, 0.003},
                        {"along 1 radian", 0.1, one_way, 0.003},
                        {"the mean", 0.2, mean, 0.008},
                        {"along 1 radian", 0.5, one_way, 0.05}};
  for (const auto& [centre, step, power, tolerance] : cases) {
    SCOPED_TRACE(fmt::format("{} at the centre of a grid of {} mm", centre, step));
    for (const Json& point : orbscan_points(orbscan_map(step, power))) {
      const auto distance = point.at("a").get<double>();
      const double axial = 337.5 / Conic(point.at("t").get<double>()).axial(distance);
      ASSERT_NEAR(point.at("c").get<double>(), axial, tolerance) << "at " << distance;
    }
  }
}

// At the apex the axial power along a meridian is the conic's apical one, however toric the cornea. The
// Pentacam's cells around the centre lie along the diagonals, and their mix once read the mean of the
// two principal powers on every meridian (1.16 D off on the cornea of the other tests).
TEST(RoundTrip, AToricPentacamMapGivesTheAxialPowerUpToItsCentre) {
  // On the first cornea the apical radii are 7.857 and 7.454 mm, or 42.96 and 45.27 D. Their mean
  // is 1.16 D from either, far outside the 0.006 allowed below. The last cornea is round and has
  // no astigmatism to take out.
  const sandbox::Cornea corneas[] = {{.k_flat = 7.9, .k_steep = 7.5, .axis = 30, .eccentricity = 0.55},
                                     {.k_flat = 8.1, .k_steep = 7.4, .axis = 0, .eccentricity = 0.4},
                                     {.k_flat = 7.7, .k_steep = 7.1, .axis = 135, .eccentricity = 0.6},
                                     {.k_flat = 7.8, .k_steep = 7.8, .axis = 90, .eccentricity = 0.5}};
  for (const sandbox::Cornea& cornea : corneas) {
    SCOPED_TRACE(fmt::format("{} / {} at {}°", cornea.k_flat, cornea.k_steep, cornea.axis));
    const auto read = read_edited(Format::Pentacam, {}, {.cornea = cornea});
    ASSERT_TRUE(read) << read.error();
    const Json points = parse_json(read->pivot.points).value();
    std::size_t apices = 0;
    for (const Json& point : points) {
      const auto distance = point.at("a").get<double>();
      // Only the centre matters here; the first test covers the map further out.
      if (distance > 1) continue;
      const Conic conic(point.at("t").get<double>(), cornea);
      ASSERT_NEAR(point.at("c").get<double>(), 337.5 / conic.axial(distance), 0.006)
          << "at " << distance << " mm on meridian " << point.at("m");
      if (distance == 0) ++apices;
    }
    EXPECT_EQ(apices, 256);
  }
}

// A toric cornea looks the same after half a turn or in a mirror of its axes; a cone does not.
TEST(RoundTrip, AConeStaysWhereItIs) {
  const sandbox::Exam keratoconus{.cornea = {.k_steep = 7.8, .cone = 6}};
  for (const Format format : {Format::Orbscan, Format::Pentacam, Format::SiriusBcs, Format::Ca200}) {
    SCOPED_TRACE(name_of(format));
    const Json points = parse_json(read_edited(format, {}, keratoconus).value().pivot.points).value();
    // A point without a power counts as 0 and cannot win. The reference points into the list,
    // which must stay alive.
    const Json& top =
        *std::ranges::max_element(points, {}, [](const Json& point) { return point.value("c", 0.0); });
    // atan2 gives -1.87 here, while angles in the list run from 0 up to a full turn, hence the
    // added 2π: about 4.41. A half turn would put the peak near 1.27 and a left-right mirror near
    // 5.01, both far beyond 0.1.
    EXPECT_NEAR(top.at("t").get<double>(), std::atan2(-1.3, -0.4) + 2 * std::numbers::pi, 0.1);
  }
}

// The table above expects no name from these two formats when they are read as maps; the identity
// comes through readers of its own.
TEST(RoundTrip, TomeyFilesTellWhoseExamTheyHold) {
  const TempDir folder;
  sandbox::Exam exam{.last_name = "DE L'ÉCLUSE", .first_name = "Jean Noël", .coarse = true};
  for (const Side side : kSides) {
    exam.cornea.side = side;
    // Both sides are written to the same folder, so each file is read before the next round writes
    // again.
    const auto tms = read_tomey_tms_patient(write_export(folder.path(), Format::TomeyTms, exam)[0]).value();
    const auto container =
        read_tomey_exam_patient(write_export(folder.path(), Format::TomeyExam, exam)[0]).value();
    for (const TomeyIdentity& identity : {tms, container}) {
      EXPECT_EQ(identity.name1, "DE L'ÉCLUSE");
      EXPECT_EQ(identity.name2, "Jean Noël");
      EXPECT_EQ(identity.eye, side);
    }
    // Of the two files, only the container tells when the exam was taken.
    EXPECT_EQ(tms.capture_date, std::nullopt);
    EXPECT_EQ(container.capture_date, kMoment);
  }
}

}  // namespace
}  // namespace veltra::formats
