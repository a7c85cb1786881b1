/*
 * Picks a reader by format from one table and runs it on the files of an export. A format goes
 * either through its check, whose grid is then turned into a pivot, or straight through a native
 * reader that gives the pivot itself. The list of formats and the lookup both work from that
 * table, so a new row there makes a format listed and readable at once.
 */
#include "sandbox/exports/read_back.h"

#include <ranges>

#include "formats/checks.h"
#include "formats/native.h"

namespace veltra::sandbox {
namespace {

using namespace formats;

// The check is a template argument, so each instantiation is a plain function of one signature,
// whose address fits in the table.
template <auto check>
Result<ReadBack> checked(Files files) {
  ASSIGN_OR_RETURN(TopoGrid grid, check(files));
  // Built while the grid is still whole; the grid is moved into the result only afterwards.
  ASSIGN_OR_RETURN(PivotTopography pivot, build_pivot(grid));
  return ReadBack{std::move(pivot), std::move(grid)};
}

// Reads the first file alone, so `files` must not be empty and further ones are ignored.
template <auto read>
Result<ReadBack> native(Files files) {
  ASSIGN_OR_RETURN(PivotTopography pivot, read(files.front()));
  return ReadBack{std::move(pivot)};
}

constexpr std::pair<Format, Result<ReadBack> (*)(Files)> kReaders[] = {
    {Format::Atlas, checked<check_atlas_export>},
    {Format::Ca200, checked<check_ca200_export>},
    {Format::Casia2, native<read_casia2_export>},
    {Format::Easygraph, checked<check_keratograph_export>},
    {Format::Keratograph, checked<check_keratograph_export>},
    {Format::Medmont, checked<check_medmont_export>},
    {Format::OpdScan, checked<check_opd_scan_export>},
    {Format::Orbscan, checked<check_orbscan_export>},
    {Format::Pentacam, checked<check_pentacam_export>},
    {Format::Rexxam, native<read_rexxam_export>},
    {Format::SiriusBcs, checked<check_sirius_export>},
    {Format::SiriusCsv, checked<check_sirius_export>},
    {Format::Tms4, checked<check_tms4_export>},
    {Format::Tms5, checked<check_tms5_export>},
    {Format::TomeyExam, native<read_tomey_exam>},
    {Format::TomeyTms, native<read_tomey_tms>},
    {Format::Visionix, native<read_visionix_export>},
    {Format::Vx650, native<read_vx650_export>},
};

}  // namespace

std::vector<Format> readable_formats() {
  const auto formats = std::views::keys(kReaders);
  return {formats.begin(), formats.end()};
}

Result<ReadBack> read_back(Format format, Files files) {
  for (const auto& [known, read] : kReaders) {
    if (known == format) return read(files);
  }
  return fail("no reader for {}", name_of(format));
}

}  // namespace veltra::sandbox
