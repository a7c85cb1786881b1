/*
 * Looks an instrument's id up in two tables and reads the exam with the function found there. A
 * native reader gives the topography straight from the first file; an export check gets all the
 * files and gives a grid, from which build_pivot makes the topography. The first failure ends the
 * reading and goes back to the caller.
 */
#include "import/conversion.h"

#include <algorithm>

#include "formats/checks.h"
#include "formats/native.h"
#include "scanner/patients.h"

namespace veltra {
namespace {

// Without a read_patient, the exam keeps its name, date and eye empty.
struct NativeReader {
  std::string_view topographer;
  Result<formats::PivotTopography> (*read)(const fs::path&);
  std::optional<formats::TomeyIdentity> (*read_patient)(const fs::path&) = nullptr;
};

constexpr NativeReader kNativeReaders[] = {
    {"vx650", formats::read_vx650_export},
    {"casia2", formats::read_casia2_export},
    {"rexxam", formats::read_rexxam_export},
    {"visionix", formats::read_visionix_export},
    {"tms_native", formats::read_tomey_tms, formats::read_tomey_tms_patient},
    {"tms5_native", formats::read_tomey_exam, formats::read_tomey_exam_patient},
};

struct ExportCheck {
  std::string_view topographer;
  Result<formats::TopoGrid> (*check)(formats::Files);
};

// Two ids may share a check, as keratograph and easygraph do. An id found in kNativeReaders never
// gets here.
constexpr ExportCheck kExportChecks[] = {
    {"tms4", formats::check_tms4_export},
    {"tms5", formats::check_tms5_export},
    {"atlas", formats::check_atlas_export},
    {"ca200", formats::check_ca200_export},
    {"orbscan", formats::check_orbscan_export},
    {"phoenix", formats::check_sirius_export},
    {"medmont", formats::check_medmont_export},
    {"opd_scan", formats::check_opd_scan_export},
    {"pentacam", formats::check_pentacam_export},
    {"keratograph", formats::check_keratograph_export},
    {"easygraph", formats::check_keratograph_export},
};

Result<ExamContent> read_native_exam(const NativeReader& reader, formats::Files files) {
  if (files.empty()) return fail("Fichier topo manquant");
  ExamContent exam;
  ASSIGN_OR_RETURN(exam.topography, reader.read(files.front()));
  // Runs after the topography was read, so finding no patient leaves fields empty but does not
  // fail the exam.
  if (const auto patient = reader.read_patient ? reader.read_patient(files.front()) : std::nullopt) {
    exam.patient_name = join_full_name(patient->name1, patient->name2);
    exam.capture_date = patient->capture_date;
    if (patient->eye) exam.eye = side_label(*patient->eye);
  }
  return exam;
}

}  // namespace

Result<ExamContent> read_exam(std::string_view topographer_id, std::span<const fs::path> files) {
  const auto reader = std::ranges::find(kNativeReaders, topographer_id, &NativeReader::topographer);
  if (reader != std::end(kNativeReaders)) return read_native_exam(*reader, files);

  // Tested before the lookup, so an unknown instrument without files is reported as having no
  // files.
  if (files.empty()) return fail("Aucun fichier dans ce groupe");
  const auto rules = std::ranges::find(kExportChecks, topographer_id, &ExportCheck::topographer);
  if (rules == std::end(kExportChecks))
    return fail("Aperçu non disponible pour ce topographe ({})", topographer_id);

  ASSIGN_OR_RETURN(const formats::TopoGrid grid, rules->check(files));
  ASSIGN_OR_RETURN(formats::PivotTopography topography, formats::build_pivot(grid));
  // Only this path fills the warnings; a native exam leaves them empty.
  return ExamContent{std::move(topography), grid.patient_name, grid.capture_date, grid.eye, grid.warnings};
}

}  // namespace veltra
