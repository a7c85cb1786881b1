/*
 * Writes exports in which every value carries its place. The Atlas and the OPD-Scan list polar
 * points through each_point, which walks the rings outwards and formats each point with the
 * writer's own lambda. The Orbscan samples a square grid instead and writes two maps through
 * orbscan_file, with the coordinates in the row heads and in a closing line. All three put the
 * patient and the exam in the same file as the points.
 */
#include "sandbox/exports/writers.h"

// The instruments that export each point with its place: Atlas, OPD-Scan and Orbscan.
namespace veltra::sandbox {
namespace {

// What `write(ring, meridian, distance, angle)` gives for every point, ring by ring.
template <class Write>
std::string each_point(const Sampling& sampling, Write write) {
  std::string text;
  for (int ring = 0; ring < sampling.rings; ++ring) {
    for (int meridian = 0; meridian < sampling.meridians; ++meridian) {
      // The first ring lies one step out, so the centre is never listed: with a step of 0.15, ring
      // 0 is at 0.15 mm and ring 31 at 4.8 mm.
      text += write(ring, meridian, (ring + 1) * sampling.step, sampling.angle(meridian));
    }
  }
  return text;
}

std::string orbscan_file(const Exam& exam, const Sampling& sampling, std::string_view title,
                         std::string_view unit, Quantity quantity, int decimals) {
  const int middle = sampling.rings / 2;
  // One middle serves both axes, so the grid is centred only if rings and meridians are equal.
  // With 91 of each and a step of 0.1, index 45 is 0 and the coordinates run from -4.5 to 4.5 mm.
  const auto coordinate = [&](int index) { return (index - middle) * sampling.step; };
  // The placeholders are numbered because the names appear twice, last name first in one line and
  // first name first in the next.
  std::string text = fmt::format(
      "Patient Pseudonym:: {0} {1}\r\nPatient Name: First, Last:: {1} {0}\r\nPatient Eye:: {2}\r\n"
      "Acquire: Date, Time:: {3}\r\nMap:: {4}\r\n",
      exam.last_name, exam.first_name, eye_word(exam), date_text(exam.taken, "%d/%m/%Y\t%H:%M:%S"), title);
  for (int row = 0; row < sampling.rings; ++row) {
    text += fmt::format("X [mm], Value [{}]::{:.2f}", unit, coordinate(row));
    for (int column = 0; column < sampling.meridians; ++column) {
      // A row holds one X and its columns run along Y, the transpose of the Pentacam's matrices.
      // Swapping the two coordinates would mirror the map about its diagonal.
      const auto value = measure_at_xy(exam, quantity, coordinate(row), coordinate(column));
      text += value ? fmt::format("\t{:.{}f}", *value, decimals) : "\tNULL";
    }
    text += "\r\n";
  }
  // The Y of each column is told once, after the last row, in the same order as the values above.
  text += "Y [mm]::";
  for (int column = 0; column < sampling.meridians; ++column)
    text += fmt::format("\t{:.2f}", coordinate(column));
  return text + "\r\n";
}

}  // namespace

Export write_atlas(const Exam& exam, const Sampling& sampling) {
  const Cornea& cornea = exam.cornea;
  // Built before the header, which announces the same rings and meridians that each_point walks.
  // The counts and the rows must agree: 32 rings of 300 points make 9600 rows. The closing 1 and 0
  // mark each point as valid and not extrapolated.
  const std::string rows = each_point(sampling, [&](int ring, int meridian, double distance, double angle) {
    return fmt::format("{}, {}, {:.3f}, {:.6f}, {:.3f}, 1, 0\r\n", ring, meridian, distance,
                       cornea.height(distance, angle), quantity::tangential_power(cornea, distance, angle));
  });
  return {{fmt::format("{}_{}_{}.csv", person(exam), date_text(exam.taken, "%Y%m%d%H%M%S"), eye_word(exam)),
           fmt::format(
               "Patient_Last_Name, {}\r\nPatient_First_Name, {}\r\nPatient_BirthDate, {}\r\nExam_Site, {}\r\n"
               "Export_Date_Time, {}.000\r\nRing_Total_Count, {}\r\nRing_Point_Per_Ring, {}\r\n"
               "K_Flat_Power, {:.3f}\r\nK_Flat_Axis, {}\r\nK_Steep_Power, {:.3f}\r\nK_Steep_Axis, {}\r\n"
               "Ring, Point, Distance(MM), Elevation(MM), Power(D), Valid, Extrapolate\r\n{}#End_Table\r\n",
               exam.last_name, exam.first_name, date_text(exam.born, "%Y-%m-%d"), eye_word(exam),
               date_text(exam.taken, formats::kIsoPattern), sampling.rings, sampling.meridians,
               flat_power(exam), cornea.axis, steep_power(exam), cornea.steep_axis(), rows)}};
}

Export write_opd_scan(const Exam& exam, const Sampling& sampling) {
  const Cornea& cornea = exam.cornea;
  // The ring's index is ignored since the distance tells the place. The angle is used for
  // measuring, while t holds the meridian's index.
  const std::string points = each_point(sampling, [&](int, int meridian, double distance, double angle) {
    return fmt::format(
        "<DataPoint><Polar t=\"{}\" "
        "r=\"{:.3f}\"/><Height>{:.6f}</Height><Curvature>{:.4f}</Curvature></DataPoint>\n",
        meridian, distance, cornea.height(distance, angle), cornea.axial_radius(distance, angle));
  });
  // SimK holds radii in millimetres, straight from the cornea, where the Atlas header holds
  // powers.
  return {{fmt::format("{}_{}.xml", exam.number, date_text(exam.taken, "%Y%m%d_%H%M%S")),
           fmt::format(R"(<?xml version="1.0" encoding="utf-8"?>
<OPD-Scan3>
<Patient><Name>
<FamilyName>{}</FamilyName>
<FirstName>{}</FirstName>
</Name></Patient>
<Exam Eye="{}">
<ExamDate>{}</ExamDate>
<SimK><Flat_mm>{:.3f}</Flat_mm><Flat_deg>{}</Flat_deg><Steep_mm>{:.3f}</Steep_mm><Steep_deg>{}</Steep_deg></SimK>
<CurvatureData type="Axial Anterior">
{}</CurvatureData>
</Exam>
</OPD-Scan3>
)",
                       escape_xml(exam.last_name), escape_xml(exam.first_name), eye_word(exam, "R", "L"),
                       date_text(exam.taken, formats::kIsoPattern), cornea.measured_flat(), cornea.axis,
                       cornea.measured_steep(), cornea.steep_axis(), points)}};
}

Export write_orbscan(const Exam& exam, const Sampling& sampling) {
  // The exam's number is the whole name, so exam 1 gives 1.TXT and 1bis.TXT, and a second exam
  // with that number in the same folder would have the same paths. The curvature map comes first,
  // as the file to read.
  return {{fmt::format("{}.TXT", exam.number),
           orbscan_file(exam, sampling, "Keratometric Tangential", "KD", quantity::tangential_power, 3)},
          {fmt::format("{}bis.TXT", exam.number),
           orbscan_file(exam, sampling, "True Elevation Anterior", "mm", quantity::height, 6)}};
}

}  // namespace veltra::sandbox
