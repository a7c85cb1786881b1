/*
 * Writes an exam as a key=value text, shared by two writers that differ in the file name only, or
 * as a semicolon file with tables. Both texts take their samples from by_meridian() or by_ring()
 * and are laid out by table_text(). The key=value text has decimal commas, the semicolon file
 * decimal points.
 */
#include "base/text.h"
#include "sandbox/exports/writers.h"

// The semicolon export of the Visionix, and the key=value one of the VX 650 and the WAM 800.
namespace veltra::sandbox {
namespace {

std::string key_value_text(const Exam& exam, const Sampling& sampling) {
  const auto rows = [&](std::string_view prefix, Quantity quantity) {
    // Each line begins with its own key, numbered from 0 by meridian: "Radii_0=", "Radii_1=". The
    // lambda refers to `prefix`, so it must be used before `rows` returns.
    const auto label = [&](std::size_t row) { return fmt::format("{}{}=", prefix, row); };
    return table_text(by_meridian(exam, sampling, quantity),
                      {.separator = " ", .decimals = 4, .label = label});
  };
  const Cornea& cornea = exam.cornea;
  const std::string patient = fmt::format("[PATIENT]\r\nSurname={}\r\nFirstName={}\r\nBirthDate={}\r\n",
                                          exam.last_name, exam.first_name, date_text(exam.born, "%d/%m/%Y"));
  // The pupil is kept as a diameter, so the aperture radius is half of it: 4 mm ends up as "2,00".
  const std::string measures = fmt::format(
      "[TOPO]\r\nK1={:.3f}\r\nK1_axis={}\r\nK2={:.3f}\r\nGeo_e={:.3f}\r\nRadiusAperture_Photo={:.2f}\r\n"
      "[Ring_Geometry]\r\n{}[Topography_Data]\r\n{}",
      cornea.measured_flat(), cornea.axis, cornea.measured_steep(), cornea.eccentricity, cornea.pupil / 2,
      rows("Radii_", quantity::distance), rows("Axial_", quantity::axial_radius));
  // The commas are put in after the formatting and in the measures alone, so names keep their full
  // stops. The tables part their values by spaces, which leaves the comma free for decimals.
  return patient + replace_all(measures, ".", ",");
}

std::string key_value_name(const Exam& exam) {
  return fmt::format("{}Topo_Meas_{}.txt", eye_word(exam, "Right", "Left"), exam.number);
}

}  // namespace

Export write_vx650(const Exam& exam, const Sampling& sampling) {
  return {{person(exam) + "_" + key_value_name(exam), key_value_text(exam, sampling)}};
}

Export write_wam800(const Exam& exam, const Sampling& sampling) {
  return {{key_value_name(exam), key_value_text(exam, sampling)}};
}

Export write_visionix(const Exam& exam, const Sampling& sampling) {
  const auto rows = [](const Table& table, int decimals) {
    return table_text(table, {.separator = ";", .decimals = decimals});
  };
  const Cornea& cornea = exam.cornea;
  // One row of distances serves all meridians, since a ring has the same radius on each; front()
  // needs at least one meridian. LimbusR and PupilR are radii, hence the halves.
  return {
      {fmt::format("^{}^{}^{}^Topo^{}^{}.csv", exam.last_name, exam.first_name, exam.number, eye_word(exam),
                   date_text(exam.taken, "%Y%m%d")),
       fmt::format(
           "Patient_Date_of_Birth;{}\r\nSimKKf;{:.3f}\r\nSimKKs;{:.3f}\r\nSimKAxf;{}\r\nLimbusR;{:.3f}\r\n"
           "PupilR;{:.3f}\r\nRadii\r\n{}SagittalAnterior\r\n{}ElevationAnterior\r\n{}",
           date_text(exam.born, "%d/%m/%Y"), cornea.measured_flat(), cornea.measured_steep(), cornea.axis,
           cornea.iris / 2, cornea.pupil / 2,
           rows({by_meridian(exam, sampling, quantity::distance).front()}, 3),
           rows(by_ring(exam, sampling, quantity::axial_radius), 4),
           rows(by_ring(exam, sampling, quantity::height), 6))}};
}

}  // namespace veltra::sandbox
