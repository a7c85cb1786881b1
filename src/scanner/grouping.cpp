/*
 * Turns a flat list of files into exams. group_exams fills one pool of pointers into the caller's
 * candidates and hands it to one step after another, and each step appends its exams to the same
 * list. The steps here that join several files derive a key from a file's name or folder and make
 * one group of the files that share it. The Tomey steps must run before the pool loses its files
 * of no known instrument.
 */
#include "scanner/grouping.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "base/text.h"
#include "scanner/file_names.h"
#include "scanner/patients.h"
#include "scanner/tomey_tables.h"

namespace veltra {
namespace {

using Groups = std::vector<ScannedGroup>;

// The instruments whose exam is one file.
struct SingleFileExport {
  std::string_view topographer;
  std::optional<PatientInfo> (*read_patient)(const fs::path&);
  bool content_tells_eye = false;  // When the name does not.
};

constexpr SingleFileExport kSingleFileExports[] = {
    {"atlas", read_atlas_patient},
    {"vx650", read_key_value_patient},
    {"wam800", read_key_value_patient},
    {"casia2", read_casia2_patient},
    {"rexxam", read_rexxam_patient},
    {"visionix", read_visionix_patient},
    {"phoenix", read_sirius_patient},
    {"opd_scan", read_opd_scan_patient},
    {"tms_native", read_native_tms_patient, true},
    {"tms5_native", read_native_exam_patient, true},
};

// The instruments whose exam is several files of one stem.
struct StemExport {
  std::string_view topographer;
  // An exam with fewer files still becomes a group, but with a message; extra files raise none.
  std::size_t file_count;
  std::optional<PatientInfo> (*patient_from_stem)(std::string_view);
};

constexpr StemExport kStemExports[] = {
    {"medmont", 3, patient_from_leading_names},
    {"pentacam", 2, patient_from_file_stem},
    {"keratron", 4, patient_from_leading_names},
};

// The row of `table` for the instrument that wrote this file, or null.
template <class Export, std::size_t N>
const Export* export_of(const Export (&table)[N], const Candidate& file) {
  const auto row = std::ranges::find(table, file.topographer, &Export::topographer);
  return row == std::end(table) ? nullptr : row;
}

std::optional<std::string> pair_message(const Files& files) {
  if (files.size() >= 2) return std::nullopt;
  return "2 fichiers attendus";
}

void group_single_files(const Files& pool, Groups& groups) {
  std::unordered_set<std::string> ids;
  for (const Candidate* file : pool) {
    const SingleFileExport* format = export_of(kSingleFileExports, *file);
    if (!format) continue;

    // The reference holds only until the next emplace_back, which may move the groups, so it is
    // not kept past this turn.
    ScannedGroup& group = groups.emplace_back(new_scanned_group(format->topographer, file->name, {file}));
    // All Rexxam exports bear the same two names.
    if (format->topographer == "rexxam" || ids.contains(group.id)) {
      // Outside Rexxam the first file keeps the plain id, and a later one with the same id takes
      // its folder and full name too, so equal names in folders named differently stay apart.
      group.id = fmt::format("{}_{}_{}", format->topographer, folder_name(*file), file->name);
    }
    ids.insert(group.id);
    group.patient_info = format->read_patient(file->path());
    group.eye = eye_from_file_name(file->name);
    // The name decides first. The content is asked only for the rows that allow it, and only when
    // a patient was read, as that record carries the eye.
    if (!group.eye && format->content_tells_eye && group.patient_info) {
      group.eye = parse_side(group.patient_info->eye);
    }
  }
}

void group_stems(Files& pool, Groups& groups) {
  // Two instruments may name their exams alike, after the patient: each keeps its own files.
  const auto key_of = [](const Candidate& file) -> std::optional<std::string> {
    const StemExport* format = export_of(kStemExports, file);
    if (!format) return std::nullopt;
    return fmt::format("{}_{}", format->topographer, stem_of(file.name));
  };
  for (const KeyedFiles& exam : take_exams(pool, key_of)) {
    const Files& files = exam.files;
    // key_of gives a key only to files with a row, so this lookup is never null. The key holds
    // topographer and stem, so any file of the exam would do for both.
    const StemExport& format = *export_of(kStemExports, *files.back());
    const std::string_view stem = stem_of(files.back()->name);
    ScannedGroup& group = groups.emplace_back(new_scanned_group(format.topographer, stem, files));
    group.eye = eye_from_file_name(stem);
    group.patient_info = format.patient_from_stem(stem);
    // Two of the three medmont files give "2/3 fichiers".
    if (files.size() < format.file_count) {
      group.validation_message = fmt::format("{}/{} fichiers", files.size(), format.file_count);
    }
  }
}

ScannedGroup new_keratograph_group(const Files& files) {
  const Candidate* centre = find_file(files, [](auto name) { return name.starts_with("CENTER."); });
  const auto is_keratograph_map = [](auto name) {
    return name.starts_with("CURVAT.") || name.starts_with("CORNEA.");
  };
  // The folder as a whole decides: a CENTER. file with no CURVAT. or CORNEA. file beside it makes
  // an easygraph, whichever of the two its files were detected as.
  const bool is_easygraph = centre && !find_file(files, is_keratograph_map);

  const std::string folder = folder_name(*files.front());
  ScannedGroup group = new_scanned_group(is_easygraph ? "easygraph" : "keratograph",
                                         folder.empty() ? "session" : folder, files);
  // A folder of both eyes is previewed with the one that has all its files, which need not be the first
  // named: the preview tells which.
  std::set<Side> eyes;
  for (const Candidate* file : files) {
    if (const auto eye = eye_from_file_name(file->name)) eyes.insert(*eye);
  }
  if (eyes.size() == 1) group.eye = *eyes.begin();
  // The eye is settled before this point because the reader copies it into the patient's record.
  if (const Candidate* record = find_file(files, [](auto name) { return name == "PATIENT.TXT"; })) {
    group.patient_info = read_keratograph_patient(record->path(), group.eye);
  }
  // centre cannot be null here, since is_easygraph requires it. The record made has blank names
  // and carries only the eye.
  if (is_easygraph && !group.patient_info && eyes.size() < 2) {
    group.eye = centre->upper_name.ends_with(".OD") ? Side::Right : Side::Left;
    group.patient_info = make_patient_info("", "", side_label(*group.eye));
  }
  return group;
}

void group_keratograph_folders(Files& pool, Groups& groups) {
  const auto key_of = [](const Candidate& file) -> std::optional<std::string> {
    if (file.topographer != "keratograph" && file.topographer != "easygraph") return std::nullopt;
    return to_utf8(file.path().parent_path());
  };
  for (const KeyedFiles& exam : take_exams(pool, key_of)) groups.push_back(new_keratograph_group(exam.files));
}

void group_ca200_pairs(Files& pool, Groups& groups) {
  const auto key_of = [](const Candidate& file) -> std::optional<std::string> {
    if (file.topographer != "ca200") return std::nullopt;
    const std::string name = to_lower(file.name);
    // DUPONT_Elev.csv and dupont_instant.csv both give "dupont". With neither mark, find returns
    // npos and the whole lower-case name is the key.
    return name.substr(0, name.find(name.contains("_instant") ? "_instant" : "_elev"));
  };
  for (const auto& [key, files] : take_exams(pool, key_of)) {
    ScannedGroup& group = groups.emplace_back(new_scanned_group("ca200", key, files));
    group.validation_message = pair_message(files);
    group.patient_info = read_ca200_patient(group.files);
  }
}

void group_orbscan_series(Files& pool, Groups& groups) {
  const auto key_of = [](const Candidate& file) -> std::optional<std::string> {
    if (file.topographer != "orbscan") return std::nullopt;
    // The key is the run of digits that opens the name: 1042_a.txt and 1042_b.txt both give
    // "1042".
    return std::string(file.name.begin(), std::ranges::find_if_not(file.name, is_ascii_digit));
  };
  for (const auto& [number, files] : take_exams(pool, key_of)) {
    ScannedGroup& group = groups.emplace_back(new_scanned_group("orbscan", number, files));
    group.validation_message = pair_message(files);
    group.patient_info = read_orbscan_patient(group.files);
    // An eye written otherwise than OD or OS is no reason to call it the left one.
    if (group.patient_info) group.eye = parse_side(group.patient_info->eye);
  }
}

}  // namespace

// Tomey tables are let in even without a topographer; refusing them here would hide them from the
// Tomey steps of group_exams.
bool may_be_grouped(const Candidate& file) {
  return file.topographer || is_tomey_table(file);
}

std::vector<ScannedGroup> group_exams(std::span<const Candidate> candidates) {
  Files pool;
  for (const Candidate& file : candidates) pool.push_back(&file);

  // Tomey tables go first, as some of their names would pass for other instruments'.
  Groups groups;
  group_tms5_tables(pool, groups);
  group_listed_tms4_tables(pool, groups);
  group_unlisted_tms4_tables(pool, groups);

  // From here on each step selects by topographer, so files without one are of no use. Erasing
  // them earlier would take Tomey tables away from the steps above.
  std::erase_if(pool, [](const Candidate* file) { return !file->topographer; });
  // This step leaves its files in the pool. None is grouped twice, since the later steps select
  // other instruments.
  group_single_files(pool, groups);
  group_stems(pool, groups);
  group_keratograph_folders(pool, groups);
  group_ca200_pairs(pool, groups);
  group_orbscan_series(pool, groups);
  return groups;
}

}  // namespace veltra
