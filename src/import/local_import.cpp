#include "import/local_import.h"

#include "database/topographies.h"
#include "import/conversion.h"
#include "import/eye_record.h"
#include "import/journal.h"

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

Result<> push_keratometry(const Api& api, const FileEye& eye, const formats::PivotTopography& topography) {
  std::optional<double> steep_eccentricity;
  if (topography.eccentricity)
    steep_eccentricity = topography.steep_eccentricity.value_or(*topography.eccentricity);

  const EyeValue values[] = {
      {"kParameter", topography.k_flat},
      {"steepKParameter", topography.k_steep},
      {"keratometryAxis", topography.k_axis},
      {"visibleIrisDiameterAt30", topography.hvid},
      {"pupilDiameter", topography.pupil_diameter},
      {"eccentricity", topography.eccentricity},
      {"steepEccentricity", steep_eccentricity},
  };
  const auto updated = update_eye(api, "/eyes/" + eye.eye_id, values);
  if (!updated) return fail(keratometry_error_text(updated.error()));
  kImportLog.info("Kératométrie envoyée", {{"eye", side_label(eye.side)}});
  return {};
}

}  // namespace

Result<> import_locally(database::Database& db, const Api& api, const FileEye& eye,
                        const ScannedGroup& exam) {
  ASSIGN_OR_RETURN(const ExamContent content, read_exam(exam.topographer->id, exam.files));
  const auto former = database::get_topography_points(db, eye.file_id, eye.side);
  RETURN_IF_ERROR(cache_points(db, eye, content.topography));
  Result<> sent = push_keratometry(api, eye, content.topography);
  if (!sent) restore(db, eye, former);
  return sent;
}

}  // namespace veltra
