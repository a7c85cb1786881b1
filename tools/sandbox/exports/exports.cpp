/*
 * Chooses the writer and sampling for a format and puts the resulting files on disk. One table,
 * kInstruments, ties each format to its name, its writer and its two samplings, and every lookup
 * here goes through it. Building the files and writing them are separate steps, so a caller can
 * take the bytes without touching the disk.
 */
#include "sandbox/exports/exports.h"

#include <algorithm>
#include <stdexcept>

#include "sandbox/exports/writers.h"

namespace veltra::sandbox {
namespace {

struct Instrument {
  Format format;
  std::string_view name;
  Export (*write)(const Exam&, const Sampling&);
  Sampling full;
  Sampling coarse;
};

constexpr Instrument kInstruments[] = {
    {Format::Atlas, "atlas", write_atlas, {32, 300, 0.15}, {3, 8, 0.75}},
    {Format::Ca200, "ca200", write_ca200, {32, 300, 0.15}, {3, 8, 0.75}},
    {Format::Casia2, "casia2", write_casia2, {400, 48, 0.0125}, {28, 8, 0.15}},
    {Format::Easygraph, "easygraph", write_easygraph, {41, 256, 0.1}, {4, 4, 0.1}},
    {Format::Keratograph, "keratograph", write_keratograph, {41, 256, 0.1}, {4, 4, 0.1}},
    {Format::Keratron, "keratron", write_keratron, {28, 256, 0.15}, {3, 8, 0.75}},
    {Format::Medmont, "medmont", write_medmont, {32, 300, 0.15}, {2, 300, 0.75}},
    {Format::OpdScan, "opd_scan", write_opd_scan, {30, 360, 0.15}, {2, 4, 0.75}},
    {Format::Orbscan, "orbscan", write_orbscan, {91, 91, 0.1}, {5, 5, 0.1}},
    {Format::Pentacam, "pentacam", write_pentacam, {141, 141, 0.1}, {5, 5, 0.1}},
    {Format::Rexxam, "rexxam", write_rexxam, {30, 360, 0.15}, {4, 360, 0.75}},
    {Format::SiriusBcs, "phoenix_bcs", write_sirius_bcs, {39, 256, 0.125}, {3, 8, 0.75}},
    {Format::SiriusCsv, "phoenix", write_sirius_csv, {39, 256, 0.125}, {3, 8, 0.75}},
    {Format::Tms4, "tms4", write_tms4, {34, 256, 0.15}, {3, 8, 0.75}},
    {Format::Tms5, "tms5", write_tms5, {34, 256, 0.15}, {3, 8, 0.75}},
    {Format::TomeyExam, "tms5_native", write_tomey_exam, {34, 256, 0.15}, {4, 256, 0.75}},
    {Format::TomeyTms, "tms_native", write_tomey_tms, {34, 256, 0.15}, {5, 256, 0.75}},
    {Format::Visionix, "visionix", write_visionix, {39, 256, 0.125}, {13, 8, 0.3}},
    {Format::Vx650, "vx650", write_vx650, {39, 256, 0.125}, {13, 8, 0.3}},
    {Format::Wam800, "wam800", write_wam800, {39, 256, 0.125}, {13, 8, 0.3}},
};

// The result of the search is dereferenced unchecked, so every Format must have a row here; add
// both together.
const Instrument& instrument_of(Format format) {
  return *std::ranges::find(kInstruments, format, &Instrument::format);
}

}  // namespace

std::vector<ExportFile> export_files(Format format, const Exam& exam) {
  const Instrument& instrument = instrument_of(format);
  return instrument.write(exam, exam.coarse ? instrument.coarse : instrument.full);
}

std::vector<fs::path> write_export(const fs::path& folder, Format format, const Exam& exam) {
  return write_export(folder, export_files(format, exam));
}

std::vector<fs::path> write_export(const fs::path& folder, std::span<const ExportFile> files) {
  std::vector<fs::path> paths;
  for (const ExportFile& file : files) {
    // The reference points into the vector and holds until the next emplace_back, which comes
    // after its last use.
    const fs::path& path = paths.emplace_back(folder / to_path(file.name));
    // A name may begin with a folder of its own, which has to exist before the file is opened.
    fs::create_directories(path.parent_path());
    if (const auto written = write_file(path, file.bytes); !written) {
      // Stops at the first failure; files already written stay on disk.
      throw std::runtime_error(fmt::format("cannot write {}: {}", to_utf8(path), written.error()));
    }
  }
  return paths;
}

std::vector<Format> all_formats() {
  std::vector<Format> formats;
  for (const Instrument& instrument : kInstruments) formats.push_back(instrument.format);
  return formats;
}

std::string_view topographer_of(Format format) {
  // Both Sirius formats map to SiriusCsv, whose name is "phoenix"; the others keep their own name.
  return name_of(format == Format::SiriusBcs ? Format::SiriusCsv : format);
}

std::string_view name_of(Format format) {
  return instrument_of(format).name;
}

}  // namespace veltra::sandbox
