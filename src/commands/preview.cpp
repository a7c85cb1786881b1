/*
 * Answers the page's requests to preview a topography or to show one of its files in its folder.
 * Both handlers first pass the file names through ensure_all_in_watched_folders with the current
 * scan_paths, and go on only with the paths it returns. A refused or interrupted preview rejects
 * the call, whereas a refused or failed reveal resolves it with success false and a text to show.
 */
#include "import/preview.h"

#include "base/log.h"
#include "commands/areas.h"
#include "import/watched_folders.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::preview"};

JsonText preview_json(const TopographyPreview& preview) {
  const ExamContent& exam = preview.exam;
  const formats::PivotTopography& topography = exam.topography;
  std::optional<std::string> file_date;
  if (preview.file_date) file_date = format_local(*preview.file_date, "%Y-%m-%dT%H:%M:%S");

  // The text starts with "{", which substr(1) drops so that these members follow the points:
  // {"pointCount":5,... becomes {"points":[...],"pointCount":5,.... The points must therefore be
  // one complete JSON value, and this object must keep at least one member, or the joining comma
  // would break the text.
  const std::string others = dump_json(OrderedJson{
      {"pointCount", topography.point_count},
      {"ringNumber", topography.ring_number},
      {"meridianNumber", topography.meridian_number},
      {"kFlat", or_null(topography.k_flat)},
      {"kSteep", or_null(topography.k_steep)},
      {"kAxis", or_null(topography.k_axis)},
      {"eccentricity", or_null(topography.eccentricity)},
      {"steepEccentricity", or_null(topography.steep_eccentricity)},
      {"hvid", or_null(topography.hvid)},
      {"pupilDiameter", or_null(topography.pupil_diameter)},
      {"patientName", or_null(exam.patient_name)},
      {"captureDate", or_null(exam.capture_date)},
      {"fileDate", or_null(file_date)},
      {"eye", or_null(exam.eye)},
      {"warnings", exam.warnings},
  });
  // The points are JSON text already.
  return JsonText::verbatim(R"({"points":)" + topography.points + ',' + others.substr(1));
}

Reply preview_topography(AppState& state, const std::string& topographer,
                         const std::vector<std::string>& files, bool thumbnail) {
  ASSIGN_OR_RETURN(const auto paths, ensure_all_in_watched_folders(files, state.scan_paths.get()));
  // An error returned as a Result leaves through ASSIGN_OR_RETURN with its own text; only a thrown
  // one gets the "Aperçu interrompu" prefix.
  try {
    ASSIGN_OR_RETURN(const TopographyPreview preview,
                     build_topography_preview(topographer, paths, thumbnail));
    return preview_json(preview);
  } catch (const std::exception& error) {
    return fail("Aperçu interrompu : {}", error.what());
  }
}

Reply reveal_topography(AppState& state, const std::string& file) {
  const auto paths = ensure_all_in_watched_folders({&file, 1}, state.scan_paths.get());
  if (!paths) return failure(paths.error());

  const Result<> revealed = state.host.opener.reveal(paths->front());
  if (revealed) return success();
  kLog.warn("Affichage dans le dossier echoue", {{"error", revealed.error()}});
  return failure("Impossible d'ouvrir le dossier");
}

}  // namespace

void add_preview_commands(CommandTable& table) {
  table.add("preview_topography", Kind::Async, preview_topography, "topographer", "files", "thumbnail");
  table.add("reveal_topography", Kind::Sync, reveal_topography, "file");
}

}  // namespace veltra
