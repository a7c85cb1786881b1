/*
 * Takes exams from a fresh scan of the watched folders and puts them, one group after the other,
 * on the eyes of a platform file. scan_for_import moves the previewed exam ahead of others with
 * its id, and import_groups_to_file later takes the first of that id, so the scan must pass
 * between them in its order. For each group, Pipeline finds the exam, sends it, records the result
 * and then archives the files. check_eyes_are_free stands apart: it only reads, and tells whether
 * the eyes can receive a topography.
 */
#include "import/pipeline.h"

#include <algorithm>

#include "base/text.h"
#include "database/topographies.h"
#include "import/archive.h"
#include "import/journal.h"
#include "import/local_import.h"
#include "import/upload.h"
#include "platform/links.h"
#include "scanner/scan.h"
#include "scanner/stamp.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// An exception becomes an empty list, so scan_for_import compares no stamp and the import records
// each group as not found.
std::vector<ScannedGroup> scan_before_import(AppState& state) {
  try {
    return scan_watched_folders(state.scan_paths.get());
  } catch (const std::exception& error) {
    // A file or a wearer may have just been created, which the reply must still tell.
    kImportLog.error("Scan avant import interrompu", {{"error", error.what()}});
    return {};
  }
}

// Holds only references, so its constructor's arguments must outlive it; import_groups_to_file
// keeps one for the length of a single call.
class Pipeline {
 public:
  Pipeline(AppState& state, const Fitter& fitter, const ImportTarget& target, const FreshScan& scanned)
      : state_(state), fitter_(fitter), target_(target), scanned_(scanned) {}

  // Both ways out add one result for the group, which keeps the results in the order of the groups
  // and lets ImportOutcome::failed() count by subtraction.
  void import(const ImportGroup& group, ImportOutcome& outcome) const {
    const auto exam = std::ranges::find(scanned_, group.topography_id, &ScannedGroup::id);
    if (exam == scanned_.end()) {
      kImportLog.warn("Import: topo non trouvee dans le scan",
                      {{"topographer", group.topograph_type.value_or("")}});
      outcome.results.push_back({group.side, fail("Topo non trouvee")});
      return;
    }
    const Result<> sent = send(group, *exam, outcome.warnings);
    // The local flag is set only on success: a conversion that failed here left no points to speak
    // of.
    outcome.results.push_back({group.side, sent, sent && exam->topographer->is_local_only()});
    // Archiving comes last because send still needs the files where the scan found them. Its
    // problems become warnings and leave the recorded success as it is.
    if (sent) archive(*exam, group.side, outcome.warnings);
  }

 private:
  // A link already known spares the lookup on the platform. An empty one counts as unknown and is
  // looked up, but a link that yields no id fails at once.
  Result<std::string> resolve_eye_id(Side side) const {
    if (const auto known = target_.eye_links.find(side);
        known != target_.eye_links.end() && !known->second.empty()) {
      std::string eye_id = id_of_link(known->second);
      if (eye_id.empty()) return fail("Oeil introuvable");
      return eye_id;
    }
    ASSIGN_OR_RETURN(const Api api, fitter_.api());
    auto eye_id = api.find_eye_id(target_.file_id, side);
    if (!eye_id) {
      kImportLog.warn("Import: resolution de l'oeil echouee",
                      {{"eye", side_code(side)}, {"error", eye_id.error()}});
    }
    return eye_id;
  }

  Result<> send(const ImportGroup& group, const ScannedGroup& exam,
                std::vector<std::string>& warnings) const {
    ASSIGN_OR_RETURN(const std::string eye_id, resolve_eye_id(group.side));
    // Asked again for each exam, so that a fitter who signs out midway stops the groups that
    // remain.
    ASSIGN_OR_RETURN(const Api api, fitter_.api());
    const std::string topographer(exam.topographer->id);
    const bool local = exam.topographer->is_local_only();
    Result<> sent;
    if (local) {
      // The result has three cases: a failure, a success with nothing to add, and a success that
      // carries a warning.
      const auto imported = import_locally(state_.db, api, {target_.file_id, eye_id, group.side}, exam);
      if (imported && *imported) warnings.push_back(**imported);
      if (!imported) sent = fail(imported.error());
    } else {
      // The type chosen with the group wins over the topographer that the scan recognised, which
      // serves only when the group has none.
      sent = upload_topography(api, target_.file_id, eye_id, group.topograph_type.value_or(topographer),
                               exam.files);
    }
    if (!sent) {
      // Only the log gets the error through without_paths; the caller receives it whole.
      kImportLog.warn(local ? "Import local echoue" : "Import: upload topographie echoue",
                      {{"eye", side_code(group.side)},
                       {"topographer", topographer},
                       {"error", without_paths(sent.error(), exam.files)}});
    }
    return sent;
  }

  // The name joins the first 8 characters of the file id to the side's label. All problems of one
  // exam go into a single warning.
  void archive(const ScannedGroup& exam, Side side, std::vector<std::string>& warnings) const {
    const std::string name = fmt::format("{}_{}", take_chars(target_.file_id, 8), side_label(side));
    const auto problems = archive_files(exam.files, state_.archive_dir.get(), name, state_.clock.now());
    if (problems.empty()) return;
    warnings.push_back(
        fmt::format("Topographie {} importée mais non archivée ({}) : elle peut réapparaître dans le scan",
                    side_label(side), join(problems, " ; ")));
  }

  AppState& state_;
  const Fitter& fitter_;
  const ImportTarget& target_;
  const FreshScan& scanned_;
};

// Either link is enough: the file's own for that side, or the eye's. A missing link and an empty
// one both mean no topography.
bool eye_has_topography(JsonView file, JsonView eye, Side side) {
  return !find_link(file, side, "topography").value_or("").empty() ||
         !find_link(eye, "topography").value_or("").empty();
}

}  // namespace

Result<FreshScan> scan_for_import(AppState& state, std::span<const ImportGroup> groups) {
  if (groups.empty()) return FreshScan{};
  FreshScan scanned = scan_before_import(state);
  for (const ImportGroup& group : groups) {
    const auto exam = std::ranges::find(scanned, group.topography_id, &ScannedGroup::id);
    // Without a stamp there is nothing to compare, so the first exam of the id stands.
    if (exam == scanned.end() || !group.stamp) continue;
    // Two watched folders may each hold an exam of that id, and the pages show the one they found first
    // when they scanned. The import takes the first of the id: the one previewed goes there.
    const auto previewed = std::ranges::find_if(exam, scanned.end(), [&](const ScannedGroup& other) {
      return other.id == group.topography_id && files_stamp(other.files) == *group.stamp;
    });
    if (previewed != scanned.end()) {
      // If the scan lists A then B under one id and the stamp is B's, they trade places and the
      // import finds B. When the first already matches, it is swapped with itself.
      std::iter_swap(exam, previewed);
      continue;
    }
    kImportLog.warn("Import: examen modifie depuis son apercu", {{"topographer", exam->topographer->id}});
    return fail("La topographie {} a changé depuis son aperçu : relancez le scan pour la revoir",
                side_label(group.side));
  }
  return scanned;
}

// Counts local conversions as well as uploads.
std::size_t ImportOutcome::imported() const {
  return static_cast<std::size_t>(std::ranges::count_if(
      results, [](const GroupImportResult& result) { return result.outcome.has_value(); }));
}

ImportOutcome import_groups_to_file(AppState& state, const Fitter& fitter, const ImportTarget& target,
                                    std::span<const ImportGroup> groups, const FreshScan& scanned) {
  ImportOutcome outcome;
  const Pipeline pipeline(state, fitter, target, scanned);
  for (const ImportGroup& group : groups) pipeline.import(group, outcome);
  return outcome;
}

Result<> check_eyes_are_free(AppState& state, const Api& api, std::string_view file_id,
                             std::span<const ImportGroup> groups) {
  ASSIGN_OR_RETURN(const Json file, api.fetch_file_data(file_id));
  for (const ImportGroup& group : groups) {
    const std::string_view side = side_label(group.side);
    const std::string link = find_link(file, group.side, "eye").value_or("");
    if (link.empty()) return fail("Œil {} absent du dossier", side);

    const Result<Json> eye = api.get_json(link, 10s);
    // An eye that cannot be read is refused, not taken as free.
    if (!eye) return fail("Œil {} illisible ({})", side, eye.error());
    // The platform's links are looked at first, then this workstation's database, which covers a
    // topography recorded here alone.
    if (eye_has_topography(file, *eye, group.side) ||
        database::get_topography_meta(state.db, file_id, group.side)) {
      return fail(
          "L'œil {} a déjà sa topographie dans ce dossier : faites un nouveau calcul pour en utiliser une "
          "autre",
          side);
    }
  }
  return {};
}

}  // namespace veltra
