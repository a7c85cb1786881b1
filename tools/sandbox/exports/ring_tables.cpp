/*
 * Writes an exam as plain text tables for four formats, each writer returning file names with
 * their contents. The writers sample the cornea through the functions of `quantity`, get a table
 * from by_meridian() or by_ring() and leave the text to table_text(). They differ in file names,
 * separators, decimals and scale, and in which quantities they save.
 */
#include "sandbox/exports/writers.h"

// The instruments that export plain tables of rings: Medmont, Keratron, Rexxam and CA-200.
namespace veltra::sandbox {
namespace {

std::string spaced_table(const Exam& exam, const Sampling& sampling, Quantity quantity, int decimals) {
  return table_text(by_meridian(exam, sampling, quantity), {.separator = " ", .decimals = decimals});
}

// The text is a header, a block of distances between two dashed lines, then the measures, with one
// number on each line of both blocks.
std::string ca200_file(const Exam& exam, const Sampling& sampling, std::string_view title, Quantity quantity,
                       int decimals) {
  const Cornea& cornea = exam.cornea;
  std::string text = fmt::format(
      "{}\r\nPaziente: {} {}\r\nOcchio: {}\r\nEsame: {}\r\nMeridiano più piatto: {:.3f}\r\n"
      "Asse del Meridiano più piatto: {}\r\nMeridiano più curvo: {:.3f}\r\nAsse del Meridiano più curvo: "
      "{}\r\n"
      "N° Anelli: {}\r\nN° Semimeridiani: {}\r\n------------\r\n",
      title, exam.last_name, exam.first_name, eye_word(exam, "d", "s"), date_text(exam.taken, "%d/%m/%Y"),
      cornea.measured_flat(), cornea.axis, cornea.measured_steep(), cornea.steep_axis(), sampling.rings,
      sampling.meridians);
  // Readers count one more distance on each ring than there are meridians.
  for (int index = 0; index < sampling.rings * sampling.meridians; ++index) {
    // With 4 rings of 256 meridians, indexes 0 to 256 give ring 1 and index 257 gives ring 2. The
    // block has 1024 lines in all, so the last ring gets 253 of them.
    const int ring = index / (sampling.meridians + 1) + 1;
    text += fmt::format("{:.3f}\r\n", ring * sampling.step);
  }
  // The header holds "ù" and "°", and perhaps accented names, which become one byte each here. In
  // the table the separator equals the line end, so the rings follow one another without a break.
  return to_latin1(text) + "------------\r\n" +
         table_text(by_ring(exam, sampling, quantity), {.separator = "\r\n", .decimals = decimals});
}

}  // namespace

Export write_medmont(const Exam& exam, const Sampling& sampling) {
  // The three files share this stem, which goes down to the second of the exam, and differ by
  // extension only.
  const std::string stem = fmt::format("{}_{}_{}", person(exam), eye_word(exam, "Right", "Left"),
                                       date_text(exam.taken, "%Y-%m-%d_%H-%M-%S"));
  return {{stem + ".tgl", spaced_table(exam, sampling, quantity::tangential_radius, 4)},
          {stem + ".dst", spaced_table(exam, sampling, quantity::distance, 3)},
          {stem + ".hgt", spaced_table(exam, sampling, quantity::height, 6)}};
}

// Only the platform reads these files: their names matter here, their layout does not.
Export write_keratron(const Exam& exam, const Sampling& sampling) {
  const std::string stem = exam_name(exam);
  return {{stem + ".PUP", fmt::format("0.00 0.00 {:.2f}\r\n", exam.cornea.pupil)},
          {stem + ".TLB", spaced_table(exam, sampling, quantity::tangential_radius, 4)},
          {stem + ".XLB", spaced_table(exam, sampling, quantity::distance, 3)},
          {stem + ".ZLB", spaced_table(exam, sampling, quantity::height, 6)}};
}

Export write_rexxam(const Exam& exam, const Sampling& sampling) {
  // Values are written as scaled whole numbers: a distance of 0.2 mm times 100'000 becomes 20000,
  // and an axial radius of 7.8 mm times 1000 becomes 7800.
  const auto section = [&](std::string_view title, Quantity quantity, double scale) {
    // The label is the row index, which is the angle in degrees when there are 360 meridians.
    const Layout layout{.separator = ",", .decimals = 0, .scale = scale, .label = [](std::size_t degrees) {
                          return fmt::format("{},", degrees);
                        }};
    return fmt::format("{}\r\nAngle,Rings\r\n{}", title,
                       table_text(by_meridian(exam, sampling, quantity), layout));
  };
  // Both sections go into one file, distances first; the patient's names are in a second file of
  // the same directory.
  return {{fmt::format("{}/TOPO{}C.CSV", exam_name(exam), eye_word(exam, "R", "L")),
           section("Radius", quantity::distance, 100'000) + section("Axial", quantity::axial_radius, 1000)},
          {exam_name(exam) + "/Summary.csv",
           fmt::format("Last name,{}\r\nFirst name,{}\r\n", exam.last_name, exam.first_name)}};
}

Export write_ca200(const Exam& exam, const Sampling& sampling) {
  return {{exam_name(exam) + "_elev.txt", ca200_file(exam, sampling, "Elevazione", quantity::height, 6)},
          {exam_name(exam) + "_instant.txt",
           ca200_file(exam, sampling, "Curvatura Locale", quantity::tangential_radius, 4)}};
}

}  // namespace veltra::sandbox
