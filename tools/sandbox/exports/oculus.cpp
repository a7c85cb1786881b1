/*
 * Writes the exports of three instruments in two layouts. The Keratograph and the Easygraph share
 * a folder of text files that list the points segment by segment, and each adds one file of its
 * own. The Pentacam instead writes two square matrices, one of heights and one of radii, through a
 * common function. In both layouts the file to read comes first in the list.
 */
#include "sandbox/exports/writers.h"

// The Keratograph, the Easygraph and the Pentacam.
namespace veltra::sandbox {
namespace {

Export keratograph_folder(const Exam& exam, const Sampling& sampling, std::string_view infix) {
  std::string curvatures;
  std::string elevations;
  for (int segment = 0; segment < sampling.meridians; ++segment) {
    for (int ring = 0; ring < sampling.rings; ++ring) {
      // The first ring lies at distance 0, so each segment begins at the centre itself.
      const double distance = ring * sampling.step;
      const double angle = sampling.angle(segment);
      const std::string place = fmt::format("Seg: {:3} y= {:.2f}", segment, distance);
      curvatures += fmt::format("{} r(Sag)= {:.4f} r(Tan)= {:.4f}\r\n", place,
                                exam.cornea.axial_radius(distance, angle),
                                exam.cornea.tangential_radius(distance, angle));
      elevations += fmt::format("{} x= {:.6f}\r\n", place, exam.cornea.height(distance, angle));
    }
  }
  const std::string folder = exam_name(exam);
  // The eye is the file's extension, and the infix sets the two instruments apart: the Easygraph
  // passes "_F" and gets CURVAT_F where the Keratograph gets CURVAT.
  return {{fmt::format("{}/CURVAT{}.{}", folder, infix, eye_word(exam)), curvatures},
          {fmt::format("{}/CORNEA{}.{}", folder, infix, eye_word(exam)), elevations},
          {folder + "/PATIENT.TXT", to_latin1(fmt::format("{}\r\n{}\r\n", exam.last_name, exam.first_name))},
          {folder + "/EXAM.TXT", date_text(exam.taken, "EXAM DATE: %d.%m.%y\r\nEXAM TIME: %H:%M:%S\r\n")}};
}

std::string patient_export(const Exam& exam) {
  // The placeholders are filled by position, so the arguments below must keep the order of the
  // elements. The names are escaped because they may hold characters that XML reserves.
  return fmt::format(R"(<?xml version="1.0" encoding="utf-8"?>
<PatientExport>
  <Patient>
    <LastName>{}</LastName>
    <FirstName>{}</FirstName>
    <Exam>
      <Date>{}</Date>
      <Eye>{}</Eye>
      <FlatK>{:.3f}</FlatK>
      <SteepK>{:.3f}</SteepK>
      <FlatAxis>{}</FlatAxis>
      <SteepAxis>{}</SteepAxis>
    </Exam>
  </Patient>
</PatientExport>
)",
                     escape_xml(exam.last_name), escape_xml(exam.first_name),
                     date_text(exam.taken, formats::kIsoPattern), eye_word(exam), flat_power(exam),
                     steep_power(exam), exam.cornea.axis, exam.cornea.steep_axis());
}

// Here the sampling describes a grid: rings counts the columns and meridians the rows. The scale
// turns the quantity into the file's unit, so a height of 0.1459 mm, scaled by 1000 and given one
// decimal, is written as 145.9.
std::string pentacam_file(const Exam& exam, const Sampling& sampling, std::string_view section,
                          Quantity quantity, double scale, int decimals) {
  std::string text = fmt::format(
      "[PATIENT]\r\nLastName={}\r\nFirstName={}\r\nEye={}\r\n[EXAMINATION]\r\nDate={}\r\n[{}]\r\n"
      "Matrixsize X={}\r\nMatrixsize Y={}\r\n",
      exam.last_name, exam.first_name, eye_word(exam), date_text(exam.taken, "%d-%m-%Y"), section,
      sampling.rings, sampling.meridians);
  for (int row = 0; row < sampling.meridians; ++row) {
    text += fmt::format("Matrix {}=", row);
    for (int column = 0; column < sampling.rings; ++column) {
      const auto value = measure_at_xy(exam, quantity, (column - sampling.rings / 2.0) * sampling.step,
                                       (row - sampling.meridians / 2.0) * sampling.step);
      // A place without a value is written as -1, so that every row keeps its full number of
      // columns.
      text += value ? fmt::format("{:.{}f} ", *value * scale, decimals) : "-1 ";
    }
    text += "\r\n";
  }
  // Readers drop the last 23 bytes, then five more lines.
  return to_latin1(text + "[END]\r\n\r\n\r\n\r\nChecksum=0000000000000000");
}

}  // namespace

Export write_keratograph(const Exam& exam, const Sampling& sampling) {
  Export files = keratograph_folder(exam, sampling, "");
  files.push_back({exam_name(exam) + "/PatientExport.xml", patient_export(exam)});
  return files;
}

Export write_easygraph(const Exam& exam, const Sampling& sampling) {
  Export files = keratograph_folder(exam, sampling, "_F");
  // Added last, since the curvature file must stay first.
  files.push_back({fmt::format("{}/CENTER.{}", exam_name(exam), eye_word(exam)), "x= 0.00 y= 0.00\r\n"});
  return files;
}

Export write_pentacam(const Exam& exam, const Sampling& sampling) {
  // The exam's number is part of the name, which keeps two exams of the same eye and person apart
  // in one folder.
  const std::string stem = fmt::format("{}_{}-{}", person(exam), exam.number, eye_word(exam));
  return {{stem + ".ELE", pentacam_file(exam, sampling, "Elevation Matrix FRONT", quantity::height, 1000, 1)},
          {stem + ".CUR",
           pentacam_file(exam, sampling, "Curvature Matrix (Sagittal) FRONT", quantity::axial_radius, 1, 3)}};
}

}  // namespace veltra::sandbox
