/*
 * Turns the files of an upload into an exam. The code chooses a reader, the files go through a
 * scratch folder, and the keratometry that the export leaves out is worked out from the heights,
 * gathered by meridian. Callers must ask is_topographer_code first, since read_uploaded_exam
 * throws on a code that is not in the table.
 */
#include "sandbox/uploaded_exam.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "base/crypto.h"
#include "formats/native/geometry.h"
#include "formats/native/meridians.h"
#include "sandbox/exports/read_back.h"

namespace veltra::sandbox {
namespace {

// No format where the program has no reader.
const std::map<std::string_view, std::optional<Format>> kTopographers{
    {"atlas9000", Format::Atlas},
    {"ca200", Format::Ca200},
    {"keratron_scout", std::nullopt},
    {"medmont_6", Format::Medmont},
    {"myah", std::nullopt},
    {"oculus_easygraph", Format::Easygraph},
    {"oculus_keratograph", Format::Keratograph},
    {"oculus_pentacam", Format::Pentacam},
    {"opdscan", Format::OpdScan},
    {"orbscan", Format::Orbscan},
    {"sirius_phoenix", Format::SiriusCsv},
    {"tms_4", Format::Tms4},
    {"tms_5", Format::Tms5},
    {"wam", std::nullopt},
};

// The readers take files, not bytes.
struct ScratchFolder {
  ~ScratchFolder() {
    std::error_code ignored;
    // The form with an error code does not throw when the removal fails, and an exception leaving
    // a destructor would end the program.
    fs::remove_all(path, ignored);
  }

  // The random name keeps uploads that are read at the same time out of each other's files.
  const fs::path path = fs::temp_directory_path() / ("veltra-upload-" + uuid_v4());
};

// The heights along one full meridian, and those near it.
class Sector {
 public:
  void add(double distance, double height) {
    // The conic is offered every point, before the test below, which narrows only the radius.
    conic_.add_if_central(distance, height);
    // The sphere through the apex and a point 2.1 mm out has the axial radius that is found 1.5 mm out.
    const double radius = (distance * distance + height * height) / (2 * height);
    // Only points from about 1.8 to 2.4 mm out count. At 2.1 mm a height of 0.29 mm gives (4.41 +
    // 0.0841) / 0.58, a radius of about 7.75 mm.
    if (std::abs(distance - 2.1) > 0.3 || !formats::is_corneal_radius(radius)) return;
    radii_ += radius;
    ++count_;
  }

  std::optional<double> radius() const { return count_ > 0 ? std::optional(radii_ / count_) : std::nullopt; }
  std::optional<double> eccentricity() const { return conic_.eccentricity(); }

 private:
  formats::ConicFit conic_;
  double radii_ = 0;
  int count_ = 0;
};

void complete_keratometry(formats::PivotTopography& exam) {
  constexpr std::size_t kSectors = 36;
  std::array<Sector, kSectors> sectors;
  const Json points = Json::parse(exam.points);
  for (const JsonView point : JsonView(points).items()) {
    const double half_turns = point["t"].number().value_or(0) / std::numbers::pi;
    // Sectors are 5 degrees apart, and opposite directions share one: 90 degrees gives 18, and 270
    // degrees gives 54, which is 18 again after the remainder. Rounding centres each sector on its
    // angle, and 180 degrees falls back to 0. The angle must not be negative, as the cast to
    // unsigned comes before the remainder.
    Sector& sector = sectors[static_cast<std::size_t>(std::lround(half_turns * kSectors)) % kSectors];
    // A point without a height is left out rather than taken as 0. The sign is dropped, so heights
    // may be counted up or down from the apex.
    if (const auto height = point["e"].number())
      sector.add(point["a"].number().value_or(0), std::abs(*height));
  }

  // The results go into a separate exam, so that the values the export states are not overwritten.
  formats::PivotTopography simulated;
  set_simulated_keratometry(
      simulated,
      formats::FullMeridians{kSectors, 2 * kSectors, [&](std::size_t i) { return sectors[i].radius(); },
                             [&](std::size_t i) { return sectors[i].eccentricity(); }});
  using Pivot = formats::PivotTopography;
  for (const auto measure :
       {&Pivot::k_flat, &Pivot::k_steep, &Pivot::k_axis, &Pivot::eccentricity, &Pivot::steep_eccentricity}) {
    // Each measure is judged alone: an exam that states only k_flat keeps it and gets the other
    // four from the heights.
    if (!(exam.*measure)) exam.*measure = simulated.*measure;
  }
}

}  // namespace

bool is_topographer_code(std::string_view code) {
  return kTopographers.contains(code);
}

std::optional<formats::PivotTopography> read_uploaded_exam(std::string_view code,
                                                           std::span<const FormPart> files) {
  const std::optional<Format> format = kTopographers.at(code);
  // A known instrument without a reader ends here, although is_topographer_code accepts its code.
  if (!format) return std::nullopt;

  std::vector<ExportFile> contents;
  for (const FormPart& file : files) contents.push_back({file.file_name, file.content});
  // Declared before the reading, so the files exist while read_back works and are removed on
  // either return.
  const ScratchFolder folder;
  Result<ReadBack> exam = read_back(*format, write_export(folder.path, contents));
  if (!exam) return std::nullopt;
  complete_keratometry(exam->pivot);
  // The move is written out because a member of a local is not moved by itself on return.
  return std::move(exam->pivot);
}

}  // namespace veltra::sandbox
