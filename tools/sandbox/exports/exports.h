#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "formats/dates.h"
#include "sandbox/exports/cornea.h"

// Writes what each topographer would export of a made-up exam, under names that a scan recognises.
//
//   const auto files = write_export(folder, Format::Tms5, {.cornea = {.side = Side::Left}, .number = 2});
namespace veltra::sandbox {

enum class Format {
  Atlas,
  Ca200,
  Casia2,
  Easygraph,
  Keratograph,
  Keratron,
  Medmont,
  OpdScan,
  Orbscan,
  Pentacam,
  Rexxam,
  SiriusBcs,
  SiriusCsv,
  Tms4,
  Tms5,
  TomeyExam,
  TomeyTms,
  Visionix,
  Vx650,
  Wam800,
};

struct Exam {
  Cornea cornea;  // It tells the eye.
  std::string last_name = "DUPONT";
  std::string first_name = "Léa";
  formats::DateTime born{1988, 5, 4};
  formats::DateTime taken{2024, 3, 7, 14, 5, 9};
  int number = 1;       // The instrument's own. Two exams in one watched folder need different ones.
  bool coarse = false;  // As few points as the format allows.
};

struct ExportFile {
  std::string
      name;  // Begins with a folder of the exam's own where the instrument's names are always the same.
  std::string bytes;
};

// For a natively read format, the first file is the one to read.
std::vector<ExportFile> export_files(Format format, const Exam& exam = {});

// Gives the paths, in the same order. Throws when a file cannot be written.
std::vector<fs::path> write_export(const fs::path& folder, Format format, const Exam& exam = {});
std::vector<fs::path> write_export(const fs::path& folder, std::span<const ExportFile> files);

std::vector<Format> all_formats();

// The id under which a scan files the format. The two Sirius formats share "phoenix".
std::string_view topographer_of(Format format);

// Its topographer's id, except "phoenix_bcs".
std::string_view name_of(Format format);

}  // namespace veltra::sandbox
