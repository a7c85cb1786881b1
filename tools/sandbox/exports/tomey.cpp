/*
 * Writes an exam in five layouts: two sets of comma tables with an index file, a binary file of
 * fixed-size fields, a file of named entries, and one text file with sections. The comma tables
 * have a row for each meridian, the binary ones a row for each ring. Fixed-size fields are cut or
 * filled by field() and binary numbers go through bytes_of(), so the place of each byte follows
 * from the sizes and number types given here.
 */
#include <cmath>

#include "base/encoding.h"
#include "base/text.h"
#include "sandbox/exports/writers.h"

// The TMS-4 and the TMS-5, as tables and as single files, and the CASIA2.
namespace veltra::sandbox {
namespace {

constexpr std::string_view kYearFirst = "%Y/%m/%d %H:%M:%S";

std::string comma_table(const Exam& exam, const Sampling& sampling, Quantity quantity, int decimals) {
  return table_text(by_meridian(exam, sampling, quantity), {.separator = ",", .decimals = decimals});
}

// Cut, or filled with zeros.
std::string field(std::string bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

std::string float_bytes(double value) {
  return bytes_of(static_cast<float>(value));
}

// A section begins with 49 bytes, 16 for its name and 33 for a mark that is the same in each. No
// length is stored with the data.
std::string tms_section(const std::string& name, const std::string& data) {
  return field(name, 16) + field("TMSVIDEO", 33) + data;
}

// An empty ring ends the table.
std::string tms_rings(const Table& rings, double steps_per_unit) {
  // Values are rounded to signed 16-bit steps, so a value times `steps_per_unit` must not exceed
  // 32767: at 10'000 steps for each mm, heights up to 3.2767 mm fit. A distance of 0.2 mm at 1000
  // steps becomes 200.
  std::string bytes;
  for (const auto& ring : rings) {
    for (const double value : ring)
      bytes += bytes_of(static_cast<std::int16_t>(std::lround(value * steps_per_unit)));
  }
  // These zeros are 256 values of two bytes, whatever the number of meridians.
  return bytes + field("", 512);
}

// A zero byte and a name of 255 bytes come first, then the length in four bytes, so the data
// begins 260 bytes into the entry. Because its length is stored, it may hold zeros itself.
std::string exam_entry(const std::string& name, const std::string& data) {
  return '\0' + field(name, 255) + bytes_of(static_cast<std::uint32_t>(data.size())) + data;
}

// The values follow one another as 32-bit floats with no mark between rings; the number of rings
// is told by the TOPO2_INF entry.
std::string exam_rings(const Table& rings) {
  std::string bytes;
  for (const auto& ring : rings) {
    for (const double value : ring) bytes += float_bytes(value);
  }
  return bytes;
}

// Latin-1 comes first, so that an accented letter is encoded from one byte and not from the two of
// UTF-8. The spaces, by then "%20", become "+" last.
std::string exam_text(std::string_view text) {
  return replace_all(percent_encode(to_latin1(text)), "%20", "+");
}

}  // namespace

Export write_tms4(const Exam& exam, const Sampling& sampling) {
  // SimK1 is the steep power here and SimK2 the flat one. The exam number is used twice, as the ID
  // and within the Filename column, and the sex is left empty.
  const std::string xref = fmt::format(
      ",,,,,Patient Record,,,,,,\r\n"
      "ID,Last Name,First Name,Birth Date,Sex,Date&Time,Eye,Filename,SimK1,SimK1 Ang.,SimK2,SimK2 Ang.\r\n"
      "{0},{1},{2},{3},,{4},{5},C:\\TMS\\I{0}.TMS,{6:.3f},{7},{8:.3f},{9}\r\n",
      exam.number, exam.last_name, exam.first_name, date_text(exam.born, "%d/%m/%Y"),
      date_text(exam.taken, "%d/%m/%Y %H:%M:%S"), eye_word(exam), steep_power(exam), exam.cornea.steep_axis(),
      flat_power(exam), exam.cornea.axis);
  // These names carry the same "I" and exam number as the Filename column of the index.
  const auto name = [&](std::string_view kind) {
    return fmt::format("{}/{}_0_I{}.DAT", exam_name(exam), kind, exam.number);
  };
  return {{name("HIT"), comma_table(exam, sampling, quantity::height, 6)},
          {name("RAD"), comma_table(exam, sampling, quantity::distance, 3)},
          {name("ROC"), comma_table(exam, sampling, quantity::axial_power, 3)},
          {exam_name(exam) + "/XREF.dat", to_latin1(xref)}};
}

Export write_tms5(const Exam& exam, const Sampling& sampling) {
  // The flat power and axis come before the steep ones, the other way round from the index of
  // write_tms4(). One eccentricity fills both Es and Em.
  const std::string index = fmt::format(
      "[Patient],,,,[Measurement],[Keratometric Index (Ring)],,,,[Eccentricity (Ring)],\r\n"
      "ID,Last Name,First Name,Eye,Date&Time,Kf,Ks,Kf Axis,Ks Axis,Es,Em\r\n"
      ",,,,,[D],[D],[deg],[deg],,\r\n"
      "{0},{1},{2},{3},{4},{5:.3f},{6:.3f},{7},{8},{9:.2f},{9:.2f}\r\n",
      exam.number, exam.last_name, exam.first_name, eye_word(exam), date_text(exam.taken, kYearFirst),
      flat_power(exam), steep_power(exam), exam.cornea.axis, exam.cornea.steep_axis(),
      exam.cornea.eccentricity);
  const auto name = [&](std::string_view kind) {
    return fmt::format("{}_TMS-5_{}_{}_{}.csv", person(exam), eye_word(exam, "R", "L"), exam.number, kind);
  };
  return {{name("Ring_HIT"), comma_table(exam, sampling, quantity::height, 6)},
          {name("Ring_RAD"), comma_table(exam, sampling, quantity::distance, 3)},
          {name("Ring_ROC"), comma_table(exam, sampling, quantity::axial_power, 3)},
          {name("SaveIndex"), index}};
}

Export write_tomey_tms(const Exam& exam, const Sampling& sampling) {
  // The names become Latin-1 before they are cut, so 20 bytes are 20 characters and none is split.
  const std::string patient = field("Patient History", 50) + field(to_latin1(exam.last_name), 20) +
                              field(to_latin1(exam.first_name), 20);
  // The padding sets the offsets: the steep power is at 0, the flat one at 4, their difference at
  // 12 and the axis at 20.
  const std::string statistics = float_bytes(steep_power(exam)) + field(float_bytes(flat_power(exam)), 8) +
                                 field(float_bytes(steep_power(exam) - flat_power(exam)), 8) +
                                 float_bytes(exam.cornea.axis);
  // The three fields before the first section take 64 + 697 + 263 = 1024 bytes; a change to one
  // width moves all that follows.
  return {{exam_name(exam) + ".TMS",
           field("EXAM", 64) + field(patient, 697) + field(std::string(eye_word(exam)), 263) +
               tms_section("Statistics", statistics) +
               tms_section("Radii", tms_rings(by_ring(exam, sampling, quantity::distance), 1000)) +
               tms_section("Heights", tms_rings(by_ring(exam, sampling, quantity::height), 10'000)) +
               tms_section("Diopters", tms_rings(by_ring(exam, sampling, quantity::axial_power), 100))}};
}

Export write_tomey_exam(const Exam& exam, const Sampling& sampling) {
  const std::string patient =
      fmt::format("PT_NAME1,PT_NAME2,ST_DATE\r\n{},{},{}\r\n", exam_text(exam.last_name),
                  exam_text(exam.first_name), exam_text(date_text(exam.taken, kYearFirst)));
  const std::string information = fmt::format(
      "RINGCOUNT,STATS_SIMK1,STATS_A1,STATS_SIMK2,STATS_A2\r\n{},{:.3f},{},{:.3f},{}\r\n", sampling.rings,
      steep_power(exam), exam.cornea.steep_axis(), flat_power(exam), exam.cornea.axis);
  // EK_IMG tells what each image entry holds, so it must agree with the quantities given to IMG1,
  // IMG2 and IMG3 below it.
  return {{exam_name(exam) + ".exam",
           exam_entry("INFO", "FILETYPE=1EXAM\r\n") + exam_entry("EK_EXAM_LIST", patient) +
               exam_entry("TOPO2_EXAM", fmt::format("RL\r\n{}\r\n", eye_word(exam, "R", "L"))) +
               exam_entry("TOPO2_INF", information) +
               exam_entry("EK_IMG", "CD,FILE_FUNC\r\nIMG1,RAD\r\nIMG2,DIO\r\nIMG3,HIT\r\n") +
               exam_entry("IMG1", exam_rings(by_ring(exam, sampling, quantity::distance))) +
               exam_entry("IMG2", exam_rings(by_ring(exam, sampling, quantity::axial_power))) +
               exam_entry("IMG3", exam_rings(by_ring(exam, sampling, quantity::height)))}};
}

Export write_casia2(const Exam& exam, const Sampling& sampling) {
  const auto section = [&](std::string_view title, std::string_view unit, Quantity quantity, int decimals) {
    // The unit also picks the scale: heights come in mm, so with "um" 0.0123 is written as 12.30.
    const Layout layout{.separator = ",", .decimals = decimals, .scale = unit == "um" ? 1000.0 : 1.0};
    return fmt::format("\r\n[{}]\r\nUnit,{}\r\nData\r\n{}", title, unit,
                       table_text(by_meridian(exam, sampling, quantity), layout));
  };
  // A data line is one meridian with a value for each ring, so the row size is the number of rings
  // and the column size that of meridians.
  const std::string header =
      fmt::format("Last Name,{}\r\nFirst Name,{}\r\nEye,{}\r\nRow Size (X),{}\r\nColumn Size (Y),{}\r\n",
                  exam.last_name, exam.first_name, eye_word(exam), sampling.rings, sampling.meridians);
  return {{exam_name(exam) + "_CASIA2_Map(Data).csv",
           header + section("Radius", "mm", quantity::distance, 4) +
               section("Axial Keratometric", "mm", quantity::axial_radius, 4) +
               section("Height Anterior", "um", quantity::height, 2)}};
}

}  // namespace veltra::sandbox
