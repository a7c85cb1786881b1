#include "import/local_import.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "base/text.h"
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

// The exam's measures under their argument key and the platform's, with what keeps them together: the
// radii and their axis are one keratometry, the eccentricities another. A mix of two exams' would be
// neither.
enum class MeasureKind { Keratometry, Iris, Pupil, Eccentricity };

struct ExamMeasure {
  std::string_view key;
  std::string_view platform_key;
  // As the eye card names it.
  std::string_view label;
  std::optional<double> value;
  MeasureKind kind;
};

// Leaves out the values that the checks on typed measures refuse, with the rest of their kind, and a
// keratometry that the exam gives in part, and says which: an export that writes 0 for a value it did not
// measure would give the eye a K of 0 mm.
std::vector<std::string> leave_out_refused(std::span<ExamMeasure> measures) {
  std::vector<std::string> problems;
  std::set<MeasureKind> refused;
  for (const ExamMeasure& measure : measures) {
    if (!measure.value) continue;
    if (auto problem = measure_range_problem(measure.key, measure.label, *measure.value)) {
      problems.push_back(*std::move(problem));
      refused.insert(measure.kind);
    }
  }
  // Written alone, the part would sit beside the rest of the eye's former keratometry.
  if (!refused.contains(MeasureKind::Keratometry)) {
    std::vector<std::string> absent;
    bool has_some = false;
    for (const ExamMeasure& measure : measures) {
      if (measure.kind != MeasureKind::Keratometry) continue;
      if (measure.value) has_some = true;
      if (!measure.value) absent.push_back(fmt::format("{} absent", measure.label));
    }
    if (has_some && !absent.empty()) {
      std::ranges::move(absent, std::back_inserter(problems));
      refused.insert(MeasureKind::Keratometry);
    }
  }
  const auto value_of = [&](std::string_view key) {
    return std::ranges::find(measures, key, &ExamMeasure::key)->value;
  };
  const auto flat = value_of("kFlat"), steep = value_of("kSteep");
  if (flat && steep && *steep > *flat && !refused.contains(MeasureKind::Keratometry)) {
    problems.emplace_back("Ks doit être inférieur ou égal à Kf");
    refused.insert(MeasureKind::Keratometry);
  }
  for (ExamMeasure& measure : measures) {
    if (refused.contains(measure.kind)) measure.value.reset();
  }
  return problems;
}

// Also answers what of the exam's measures was left out, if anything.
Result<std::optional<std::string>> push_keratometry(const Api& api, const FileEye& eye,
                                                    const formats::PivotTopography& topography) {
  ExamMeasure measures[] = {
      {"kFlat", "kParameter", "Kf", topography.k_flat, MeasureKind::Keratometry},
      {"kSteep", "steepKParameter", "Ks", topography.k_steep, MeasureKind::Keratometry},
      {"keratometryAxis", "keratometryAxis", "Axe K", topography.k_axis, MeasureKind::Keratometry},
      {"hvid", "visibleIrisDiameterAt30", "DIV", topography.hvid, MeasureKind::Iris},
      {"pupilDiameter", "pupilDiameter", "Pupille", topography.pupil_diameter, MeasureKind::Pupil},
      {"eccentricity", "eccentricity", "e f", topography.eccentricity, MeasureKind::Eccentricity},
      {"steepEccentricity", "steepEccentricity", "e s", topography.steep_eccentricity,
       MeasureKind::Eccentricity},
  };
  const std::vector<std::string> problems = leave_out_refused(measures);
  // Without its own, the steep meridian takes the flat one's eccentricity; neither goes without that one.
  const std::optional<double>& flat_eccentricity = measures[5].value;
  std::optional<double>& steep_eccentricity = measures[6].value;
  if (flat_eccentricity)
    steep_eccentricity = steep_eccentricity.value_or(*flat_eccentricity);
  else
    steep_eccentricity.reset();
  std::vector<EyeValue> values;
  for (const ExamMeasure& measure : measures) values.push_back({measure.platform_key, measure.value});

  const auto updated = update_eye(api, "/eyes/" + eye.eye_id, values);
  if (!updated) return fail(keratometry_error_text(updated.error()));
  kImportLog.info("Kératométrie envoyée", {{"eye", side_label(eye.side)}});
  if (problems.empty()) return std::nullopt;
  return fmt::format("Mesures {} de l'examen non envoyées à Orvane : {}", side_label(eye.side),
                     join(problems, ", "));
}

}  // namespace

Result<std::optional<std::string>> import_locally(database::Database& db, const Api& api, const FileEye& eye,
                                                  const ScannedGroup& exam) {
  ASSIGN_OR_RETURN(const ExamContent content, read_exam(exam.topographer->id, exam.files));
  const auto former = database::get_topography_points(db, eye.file_id, eye.side);
  RETURN_IF_ERROR(cache_points(db, eye, content.topography));
  auto sent = push_keratometry(api, eye, content.topography);
  if (!sent) restore(db, eye, former);
  return sent;
}

}  // namespace veltra
