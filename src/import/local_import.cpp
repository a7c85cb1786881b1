#include "import/local_import.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "base/numbers.h"
#include "database/topographies.h"
#include "import/conversion.h"
#include "import/eye_record.h"
#include "import/journal.h"
#include "import/validation.h"

namespace veltra {
namespace {

std::string local_id(const FileEye& eye) {
  return fmt::format("local_{}_{}", eye.file_id, side_label(eye.side));
}

bool store(database::Database& db, const FileEye& eye, const database::TopographyMeta& meta,
           const std::string& points) {
  return database::upsert_topography(db, {local_id(eye), eye.eye_id, eye.file_id, eye.side, meta, points});
}

// Puts the cache back as it was when the eye held `former`.
void restore(database::Database& db, const FileEye& eye,
             const std::optional<database::CachedTopography>& former) {
  if (former && former->id == local_id(eye)) {
    store(db, eye, former->meta, former->points);
  } else {
    database::delete_topography(db, local_id(eye));
  }
}

Result<> cache_points(database::Database& db, const FileEye& eye,
                      const formats::PivotTopography& topography) {
  const database::TopographyMeta meta{topography.ring_number, topography.meridian_number,
                                      topography.point_count};
  if (!store(db, eye, meta, topography.points)) return fail("Enregistrement impossible sur le poste");
  kImportLog.info(
      "Topographie stockée en local",
      {{"file_id", eye.file_id}, {"side", side_label(eye.side)}, {"points", topography.point_count}});
  return {};
}

std::string keratometry_error_text(const EyeUpdateError& error) {
  switch (error.kind) {
    using enum EyeUpdateError::Kind;
    case ReadUnanswered:
      return "Erreur réseau lecture œil";
    case ReadRefused:
      return fmt::format("Erreur lecture œil ({})", error.status);
    case ReadInvalid:
      return "Erreur lecture œil (réponse invalide)";
    case WriteUnanswered:
      return "Erreur réseau envoi kératométrie";
    case WriteRefused:
      return fmt::format("Erreur envoi kératométrie ({})", error.status);
  }
  std::unreachable();
}

// A measure of the exam, under the platform's key, the pages' key and the name that the fitter reads.
struct ExamMeasure {
  std::string_view platform_key;
  std::string_view key;
  std::string_view label;
  std::optional<double> value;
};

// As the fitter reads a measure: to the thousandth, with a decimal comma.
std::string shown(double value) {
  std::string text = plain_decimal(round_to(value, 3));
  std::ranges::replace(text, '.', ',');
  return text;
}

// An exam's measure that no fitter could type, zero or a value that the reader could not work out among them,
// is not sent: the eye keeps what it holds, and the fitter is told.
std::vector<std::string> leave_out_impossible(std::span<ExamMeasure> measures, Side side) {
  std::vector<std::string> warnings;
  for (ExamMeasure& measure : measures) {
    const std::optional<MeasureRange> range = measure_range(measure.key);
    if (!measure.value || !range || range->holds(*measure.value)) continue;
    const std::string value = std::isfinite(*measure.value) ? shown(*measure.value) : "illisible";
    warnings.push_back(
        fmt::format("Topographie {} : {} {} hors limites (de {} à {}), non envoyé(e) : l'œil garde sa valeur",
                    side_label(side), measure.label, value, shown(range->lowest), shown(range->highest)));
    measure.value.reset();
  }
  return warnings;
}

Result<> push_keratometry(const Api& api, const FileEye& eye, const formats::PivotTopography& topography,
                          std::vector<std::string>& warnings) {
  std::optional<double> steep_eccentricity;
  if (topography.eccentricity)
    steep_eccentricity = topography.steep_eccentricity.value_or(*topography.eccentricity);

  ExamMeasure measures[] = {
      {"kParameter", "kFlat", "Kf", topography.k_flat},
      {"steepKParameter", "kSteep", "Ks", topography.k_steep},
      {"keratometryAxis", "keratometryAxis", "Axe K", topography.k_axis},
      {"visibleIrisDiameterAt30", "hvid", "HVID", topography.hvid},
      {"pupilDiameter", "pupilDiameter", "Pupille", topography.pupil_diameter},
      {"eccentricity", "eccentricity", "Excentricité", topography.eccentricity},
      {"steepEccentricity", "steepEccentricity", "Excentricité du méridien cambré", steep_eccentricity},
  };
  std::vector<std::string> left_out = leave_out_impossible(measures, eye.side);
  std::vector<EyeValue> values;
  for (const ExamMeasure& measure : measures) values.push_back({measure.platform_key, measure.value});
  const auto updated = update_eye(api, "/eyes/" + eye.eye_id, values);
  if (!updated) return fail(keratometry_error_text(updated.error()));
  kImportLog.info("Kératométrie envoyée", {{"eye", side_label(eye.side)}});
  std::ranges::move(left_out, std::back_inserter(warnings));
  return {};
}

}  // namespace

Result<> import_locally(database::Database& db, const Api& api, const FileEye& eye, const ScannedGroup& exam,
                        std::vector<std::string>& warnings) {
  ASSIGN_OR_RETURN(const ExamContent content, read_exam(exam.topographer->id, exam.files));
  const auto former = database::get_topography_points(db, eye.file_id, eye.side);
  RETURN_IF_ERROR(cache_points(db, eye, content.topography));
  Result<> sent = push_keratometry(api, eye, content.topography, warnings);
  if (!sent) restore(db, eye, former);
  return sent;
}

}  // namespace veltra
