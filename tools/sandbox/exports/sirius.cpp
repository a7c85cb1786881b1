/*
 * Writes an exam as one semicolon text file or as one binary file of tagged elements. The text
 * writer joins a patient header, the keratometry and three tables, and turns decimal points into
 * commas at the end. The binary writer puts a group, an element number and a length before each
 * value, and samples its maps without the shared tables, since its rings begin at the centre.
 */
#include "base/text.h"
#include "sandbox/exports/writers.h"

// The two exports of the Sirius and the Phoenix.
namespace veltra::sandbox {
namespace {

std::string file_name(const Exam& exam, std::string_view extension) {
  return fmt::format("{}_{}_{}.{}", person(exam), exam.number, eye_word(exam), extension);
}

// The header takes 8 bytes: two for the group, two for the element and four for the length of the
// value, which follows without padding. "UTF-8" thus takes 13 bytes in all. The first two
// parameters are 16-bit because bytes_of() writes as many bytes as its argument's type has.
std::string bcs_element(std::uint16_t group, std::uint16_t element, std::string_view value) {
  return (bytes_of(group) + bytes_of(element) + bytes_of(static_cast<std::uint32_t>(value.size())))
      .append(value);
}

// Its first ring is the centre.
std::string bcs_map(const Exam& exam, const Sampling& sampling, Quantity quantity) {
  std::string bytes;
  for (int meridian = 0; meridian < sampling.meridians; ++meridian) {
    // With 22 rings 0.2 mm apart this covers 0 to 4.2 mm, where by_meridian() would cover 0.2 to
    // 4.4 mm.
    for (int ring = 0; ring < sampling.rings; ++ring) {
      bytes +=
          bytes_of(static_cast<float>(quantity(exam.cornea, ring * sampling.step, sampling.angle(meridian))));
    }
  }
  return bytes;
}

}  // namespace

Export write_sirius_csv(const Exam& exam, const Sampling& sampling) {
  const auto section = [&](std::string_view title, const Table& table, int decimals) {
    return fmt::format("{}\r\n{}", title,
                       table_text(table, {.separator = ";", .decimals = decimals, .line_end = ";\r\n"}));
  };
  const std::string patient = fmt::format(
      "Patient_Last_Name;{}\r\nPatient_First_Name;{}\r\nExam_Eye;{}\r\n{}", exam.last_name, exam.first_name,
      eye_word(exam), date_text(exam.taken, "Export_Date;%d/%m/%Y\r\nExport_Time;%H:%M:%S\r\n"));
  // The distances are the same on every meridian, so the first row alone gives the ring radii;
  // there must be at least one meridian.
  const std::string measures =
      fmt::format(
          "Exam_Number_of_Meridians;{}\r\nK_Flat_Power;{:.3f}\r\nK_Flat_Axis;{}\r\nK_Steep_Power;{:.3f}\r\n"
          "K_Steep_Axis;{}\r\n",
          sampling.meridians, flat_power(exam), exam.cornea.axis, steep_power(exam),
          exam.cornea.steep_axis()) +
      section("Radii [mm]", {by_meridian(exam, sampling, quantity::distance).front()}, 3) +
      section("Elevation [mm]", by_ring(exam, sampling, quantity::height), 6) +
      section("Tangential [mm]", by_ring(exam, sampling, quantity::tangential_radius), 4) + "#End_Table\r\n";
  // Only the measures get decimal commas, because a full stop in a name must stay. The commas do
  // not clash with the separator, which is a semicolon.
  return {{file_name(exam, "csv"), patient + replace_all(measures, ".", ",")}};
}

// Without a birth date, which the platform would take for the date of the exam.
Export write_sirius_bcs(const Exam& exam, const Sampling& sampling) {
  // The casts fix how many bytes are written: two for each count and four for the step.
  return {{file_name(exam, "bcs"),
           bcs_element(0x08, 0x05, "UTF-8") + bcs_element(0x08, 0x20, date_text(exam.taken, "%Y%m%d")) +
               bcs_element(0x10, 0x10, exam.last_name + "^" + exam.first_name) +
               bcs_element(0x20, 0x60, eye_word(exam, "R", "L")) +
               bcs_element(0x23, 0x02, bytes_of(static_cast<std::uint16_t>(sampling.rings))) +
               bcs_element(0x23, 0x03, bytes_of(static_cast<std::uint16_t>(sampling.meridians))) +
               bcs_element(0x23, 0x16, bytes_of(static_cast<float>(sampling.step))) +
               bcs_element(0x23, 0x200, bcs_map(exam, sampling, quantity::tangential_radius)) +
               bcs_element(0x23, 0x210, bcs_map(exam, sampling, quantity::height))}};
}

}  // namespace veltra::sandbox
