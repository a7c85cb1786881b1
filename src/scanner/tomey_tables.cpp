#include "scanner/tomey_tables.h"

#include <fmt/core.h>
#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "scanner/patients.h"

namespace veltra {
namespace {

const LazyRE2 kTms5Exam{R"((?i)(.+_TMS-5_[RL]_\d+))"};
const LazyRE2 kTms4ExamIndex{R"((?i)_I?(\d+)\.DAT$)"};

constexpr std::string_view kTableExtension = ".DAT";
constexpr std::array<std::string_view, 3> kNeededTables{"HIT", "RAD", "ROC"};
constexpr std::array kTms4Prefixes{"HIT_", "RAD_", "ROC_", "AVE_", "DIO_", "POW_", "PUP_", "RNG_"};

std::optional<std::string> missing_message(const std::vector<std::string>& missing) {
  if (missing.empty()) return std::nullopt;
  return "Manquants: " + join(missing, ", ");
}

std::optional<Side> tomey_eye(const std::optional<PatientInfo>& patient) {
  if (patient && patient->eye == "OD") return Side::Right;
  if (patient && patient->eye == "OS") return Side::Left;
  return std::nullopt;
}

std::optional<std::string> tms5_key(const Candidate& file) {
  std::string key;
  if (!file.upper_name.ends_with(".CSV") || !RE2::PartialMatch(file.name, *kTms5Exam, &key))
    return std::nullopt;
  return key;
}

// A table's name ends with its kind, as in DOE_TMS-5_R_3_Ring_HIT.csv, or numbers it after, as in
// DOE_TMS-5_R_3_Merged_HIT_1.csv.
std::vector<std::string> missing_tms5_files(const Files& files) {
  std::vector<std::string> missing;
  for (const std::string_view table : kNeededTables) {
    const std::string mark = "_" + std::string(table);
    const auto is_table = [&](auto name) { return name.contains(mark + "_") || name.contains(mark + "."); };
    if (!find_file(files, is_table)) missing.emplace_back(table);
  }
  if (!find_file(files, [](auto name) { return name.contains("_SAVEINDEX"); }))
    missing.push_back("SaveIndex");
  return missing;
}

bool is_tms4_table(const Candidate& file) {
  const auto starts_name = [&](const char* prefix) { return file.upper_name.starts_with(prefix); };
  return file.upper_name.ends_with(kTableExtension) && std::ranges::any_of(kTms4Prefixes, starts_name);
}

std::optional<std::string> tms4_key(const Candidate& file) {
  std::string index;
  if (!is_tms4_table(file) || !RE2::PartialMatch(file.upper_name, *kTms4ExamIndex, &index))
    return std::nullopt;
  return index;
}

ScannedGroup new_tms4_group(std::string_view key, std::string name, const Files& files) {
  std::vector<std::string> missing;
  for (const std::string_view table : kNeededTables) {
    if (!find_file(files, [&](auto name) { return name.starts_with(table); })) missing.emplace_back(table);
  }
  ScannedGroup group = new_scanned_group("tms4", key, files);
  group.topographer_name = std::move(name);
  group.validation_message = missing_message(missing);
  return group;
}

// The TMS-4 tables of each folder, by the exam that their name may end with: what follows any "_" or
// "_I".
class TableIndex {
 public:
  explicit TableIndex(const Files& files) {
    for (const Candidate* file : files) {
      if (is_tms4_table(*file)) add(file);
    }
  }

  // The exam's tables in that folder that are still free.
  Files take(std::string_view exam, std::size_t folder) {
    Files tables;
    if (const auto listed = tables_.extract({exam, folder})) {
      for (const Candidate* table : listed.mapped()) {
        if (taken_.insert(table).second) tables.push_back(table);
      }
    }
    return tables;
  }

  bool is_taken(const Candidate* file) const { return taken_.contains(file); }

 private:
  void add(const Candidate* table) {
    std::string_view rest = table->upper_name;
    rest.remove_suffix(kTableExtension.size());
    while (rest.contains('_')) {
      rest.remove_prefix(rest.find('_') + 1);
      tables_[{rest, table->folder}].push_back(table);
      if (rest.starts_with('I')) tables_[{rest.substr(1), table->folder}].push_back(table);
    }
  }

  using Key = std::pair<std::string_view, std::size_t>;

  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      constexpr std::size_t kSpread = 0x9e3779b97f4a7c15;  // Odd, so that folders never collide.
      return std::hash<std::string_view>{}(key.first) ^ (key.second * kSpread);
    }
  };

  std::unordered_map<Key, Files, KeyHash> tables_;
  std::unordered_set<const Candidate*> taken_;
};

struct ListedExam {
  const Candidate* xref;
  XrefRecord record;
  Files tables;
};

std::vector<ListedExam> listed_exams(const Files& files) {
  std::vector<ListedExam> exams;
  for (const Candidate* file : files) {
    if (file->upper_name != "XREF.DAT") continue;
    for (XrefRecord& record : read_xref_records(file->path())) exams.push_back({file, std::move(record), {}});
  }
  return exams;
}

}  // namespace

bool is_tomey_table(const Candidate& file) {
  return file.upper_name == "XREF.DAT" || is_tms4_table(file) || tms5_key(file);
}

void group_tms5_tables(Files& pool, std::vector<ScannedGroup>& groups) {
  for (const auto& [key, files] : take_exams(pool, tms5_key)) {
    ScannedGroup& group = groups.emplace_back(new_scanned_group("tms5", key, files));
    group.validation_message = missing_message(missing_tms5_files(files));
    if (const Candidate* index = find_file(files, [](auto name) { return name.contains("SAVEINDEX"); })) {
      group.patient_info = read_tms5_patient(index->path());
    }
    group.eye = tomey_eye(group.patient_info);
  }
}

void group_listed_tms4_tables(Files& pool, std::vector<ScannedGroup>& groups) {
  std::vector<ListedExam> exams = listed_exams(pool);
  if (exams.empty()) return;

  // A list names the tables of its own folder only. An XREF.DAT outlives its archived tables, and
  // would put its patient's name, eye and keratometry on another folder's exam of the same number,
  // which is left to the pass for the tables that no list names.
  TableIndex index(pool);
  for (ListedExam& exam : exams) exam.tables = index.take(exam.record.exam, exam.xref->folder);
  std::erase_if(pool, [&](const Candidate* file) { return index.is_taken(file); });

  for (auto& [xref, record, tables] : exams) {
    if (tables.empty()) continue;
    tables.insert(tables.begin(), xref);
    ScannedGroup& group =
        groups.emplace_back(new_tms4_group(record.exam, "TMS-4 (#" + record.exam + ")", tables));
    group.patient_info = record.patient;
    group.eye = tomey_eye(group.patient_info);
  }
}

void group_unlisted_tms4_tables(Files& pool, std::vector<ScannedGroup>& groups) {
  // Each folder numbers its exams from 1, so that two folders may hold an exam of one number: an id
  // names its folder.
  for (const auto& [index, files] : take_exams(pool, tms4_key)) {
    groups.push_back(new_tms4_group(fmt::format("noxref_{}_{}", folder_name(*files.front()), index),
                                    "TMS-4 (I" + index + " sans XREF)", files));
  }
}

}  // namespace veltra
