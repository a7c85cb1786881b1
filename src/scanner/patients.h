#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/scanned_group.h"

// Whose exam it is, one reader for each layout. A file that cannot be read, or that names nobody,
// gives nothing.
namespace veltra {

// A patient's eye when the file's name does not tell it.
constexpr std::string_view kUnknownEye = "UNKNOWN";

PatientInfo make_patient_info(std::string_view last_name, std::string_view first_name, std::string_view eye);

// The two with a space between them; nothing when both are blank.
std::optional<std::string> join_full_name(std::string_view a, std::string_view b);

// From names such as LAST_FIRST, and LAST_FIRST_… with an extension or not.
std::optional<PatientInfo> patient_from_leading_names(std::string_view stem);
std::optional<PatientInfo> patient_from_file_stem(std::string_view name);

std::optional<PatientInfo> read_atlas_patient(const fs::path& file);
std::optional<PatientInfo> read_casia2_patient(const fs::path& file);
std::optional<PatientInfo> read_opd_scan_patient(const fs::path& file);
std::optional<PatientInfo> read_sirius_patient(const fs::path& file);
std::optional<PatientInfo> read_visionix_patient(const fs::path& file);
std::optional<PatientInfo> read_ca200_patient(std::span<const fs::path> files);
std::optional<PatientInfo> read_orbscan_patient(std::span<const fs::path> files);

// VX 650 and WAM 800.
std::optional<PatientInfo> read_key_value_patient(const fs::path& file);

// From the Summary.csv beside the file.
std::optional<PatientInfo> read_rexxam_patient(const fs::path& file);

// From a PATIENT.TXT, which does not hold the eye.
std::optional<PatientInfo> read_keratograph_patient(const fs::path& file, std::optional<Side> eye);

// Tomey: a .TMS file, an .exam file, and the SaveIndex of a TMS-5 export.
std::optional<PatientInfo> read_native_tms_patient(const fs::path& file);
std::optional<PatientInfo> read_native_exam_patient(const fs::path& file);
std::optional<PatientInfo> read_tms5_patient(const fs::path& save_index);

// One line of the XREF.DAT of a TMS-4 export.
struct XrefRecord {
  std::string exam;  // As the names of its tables end.
  PatientInfo patient;
};

std::vector<XrefRecord> read_xref_records(const fs::path& xref);

}  // namespace veltra
