/*
 * Runs the four page commands that bring chosen topographies to the platform: into an existing
 * file, a follow-up, a new file, or a new file of a new wearer. Each checks its arguments and
 * scans the chosen exams first, then creates what it needs, runs the import and turns the outcome
 * into JSON. A problem found in those checks rejects the call. Once the platform has given the id
 * of what it made, problems are told inside a resolved reply, because a rejection would invite a
 * retry and a duplicate.
 */
#include "base/identifier.h"
#include "commands/areas.h"
#include "database/topographies.h"
#include "database/wearers.h"
#include "import/creation.h"
#include "import/journal.h"
#include "import/new_file.h"
#include "import/validation.h"

namespace veltra {
namespace {

using OptionalJson = std::optional<Json>;

constexpr const char* kOriginsNotKept =
    "Origine des topographies non enregistrée sur le poste : le dossier ne les affichera pas";

std::string file_url(const AppState& state, std::string_view file_id) {
  return fmt::format("{}/file/{}", state.services.web_base, file_id);
}

// The member `local` is written only when true, so its absence stands for false.
Json group_result_json(const GroupImportResult& result) {
  Json json = outcome(result.outcome);
  json["eye"] = side_code(result.side);
  if (result.local) json["local"] = true;
  return json;
}

// A lens that was saved but read back with other values is still a success: the differences travel
// beside it as a list. Only a failed save gives the error form, which carries the side and no lens
// details.
Json lens_result_json(const LensResult& result) {
  if (!result.differences) return failure(result.differences.error(), {{"side", side_label(result.side)}});
  return success({{"side", side_label(result.side)},
                  {"model", result.lens["model"]},
                  {"material", result.lens["material"]},
                  {"color", result.lens["color"]},
                  {"parametersCount", result.lens["parameters"].size()},
                  {"differences", *result.differences}});
}

// What every reply tells once the pipeline has run.
Json import_reply(std::string_view file_id, const ImportOutcome& imports) {
  // Set as an array from the start, because a default Json is null and an import without groups
  // must still give [].
  Json topographies = Json::array();
  for (const GroupImportResult& result : imports.results) topographies.push_back(group_result_json(result));
  // Success means that no group failed, so an import of no groups at all succeeds too.
  return {{"success", imports.failed() == 0},
          {"fileId", file_id},
          {"topographies", std::move(topographies)},
          {"warnings", imports.warnings}};
}

Json new_file_reply(const AppState& state, std::string_view file_id, const FilledFile& filled) {
  Json reply = import_reply(file_id, filled.topographies);
  reply["fileUrl"] = file_url(state, file_id);
  // Replaces the import's own warnings, which import_reply has just put there, with the list
  // gathered while the file was filled.
  reply["warnings"] = filled.warnings;
  reply["compute"] = Json::array();
  for (const LensResult& lens : filled.lenses) reply["compute"].push_back(lens_result_json(lens));
  return reply;
}

// True only for a mixed result: 1 of 2 imported is partial, while 0 of 2 and 2 of 2 are not.
bool is_partial(const ImportOutcome& imports) {
  return imports.imported() > 0 && imports.failed() > 0;
}

// Both sides are always present in the result; a side that was not given holds JSON null.
Measurements by_side(const OptionalJson& right, const OptionalJson& left) {
  return {{Side::Right, right.value_or(nullptr)}, {Side::Left, left.value_or(nullptr)}};
}

Reply import_topos_to_file(AppState& state, const std::string& file_id, const Json::array_t& chosen) {
  // Taken at the start, so that the whole call stays tied to the fitter who made it. If another
  // one signs in meanwhile, the remaining steps fail instead of going out under the new session.
  const Fitter fitter(state.auth);
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  ASSIGN_OR_RETURN(const auto groups, read_import_groups(chosen));
  // The checks run from the cheapest to the dearest: the arguments, then the scan of the folders,
  // then the platform's eyes. A wrong choice is thus refused before any request about the file is
  // sent.
  RETURN_IF_ERROR(check_one_group_per_eye(groups));
  ASSIGN_OR_RETURN(const FreshScan scanned, scan_for_import(state, groups));
  ASSIGN_OR_RETURN(const Api api, fitter.api());
  RETURN_IF_ERROR(check_eyes_are_free(state, api, file_id, groups));

  const ImportOutcome imports = import_groups_to_file(state, fitter, {file_id}, groups, scanned);
  kImportLog.info("Topographies ajoutees au dossier",
                  {{"file_id", file_id}, {"importees", imports.imported()}, {"echecs", imports.failed()}});
  Json reply = import_reply(file_id, imports);
  reply["partial"] = is_partial(imports);
  return reply;
}

Reply create_followup_and_import(AppState& state, const std::string& file_id, const Json::array_t& chosen) {
  const Fitter fitter(state.auth);
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  ASSIGN_OR_RETURN(const auto groups, read_import_groups(chosen));
  ASSIGN_OR_RETURN(const FreshScan scanned, scan_for_import(state, groups));
  ASSIGN_OR_RETURN(const Api api, fitter.api());
  // Created after the choice has been read and scanned, so that a refused choice leaves no empty
  // follow-up behind. If no id comes back the call ends here, and the exams never fall back on the
  // original file.
  ASSIGN_OR_RETURN(const ImportTarget followup, create_followup(api, file_id));

  Json reply =
      import_reply(followup.file_id, import_groups_to_file(state, fitter, followup, groups, scanned));
  reply["fileUrl"] = file_url(state, followup.file_id);
  reply["followUpNumber"] = 0;
  return reply;
}

// A file that may have been made is not told as not made: the fitter would send it again, and it would be
// there twice.
std::string no_file_text(const FileCreationError& error) {
  using enum FileCreationError::Kind;
  // An unanswered request has two texts. When the file may exist, the fitter is told to look
  // before trying again; when it cannot, a plain network error is enough.
  if (error.kind == Unanswered && error.maybe_made) {
    return "Orvane n'a pas répondu : le dossier a peut-être été créé. Rouvrez le porteur pour voir ses "
           "dossiers avant de réessayer.";
  }
  if (error.kind == Unanswered) return "Erreur reseau";
  if (error.kind == NoId) {
    return "Orvane a créé le dossier sans en donner l'identifiant : rouvrez le porteur pour voir ses "
           "dossiers avant de réessayer.";
  }
  if (error.kind == NoToken) return error.reason;
  // What remains is an answer with a refusing status, the one case in which the status has a
  // meaning.
  return fmt::format("Erreur creation dossier ({})", error.status);
}

Reply new_file_and_import(AppState& state, const std::string& wearer_id, const Json::array_t& chosen,
                          const Json& refraction_od, const Json& refraction_og, const Json& lenses,
                          const OptionalJson& keratometry_od, const OptionalJson& keratometry_og,
                          const OptionalJson& topo_origin) {
  const Fitter fitter(state.auth);
  // The groups and their scan are filled in further down, once the other arguments have passed.
  FileContent content{by_side(refraction_od, refraction_og), by_side(keratometry_od, keratometry_og), lenses};
  // An absent origin becomes JSON null, which counts as empty below and so is neither stored nor
  // warned about.
  const Json origins = topo_origin.value_or(nullptr);
  RETURN_IF_ERROR(validate_identifier(wearer_id, "wearerId"));
  RETURN_IF_ERROR(validate_measurements(content));
  RETURN_IF_ERROR(validate_topo_origin(origins));
  RETURN_IF_ERROR(validate_lenses(lenses));
  ASSIGN_OR_RETURN(content.groups, read_import_groups(chosen));
  ASSIGN_OR_RETURN(content.scanned, scan_for_import(state, content.groups));

  // create_file takes the fitter and not an Api, so that a missing token comes back as a
  // FileCreationError and is worded with the other causes.
  const auto file_id = create_file(fitter, wearer_id);
  if (!file_id) return fail(no_file_text(file_id.error()));
  // The origins are stored under the new file's id, so this has to wait for the creation. A
  // failure here is kept as a flag, since the file already exists and must still be filled.
  const bool origins_kept = origins.empty() || database::set_file_topo_origin(state.db, *file_id, origins);

  FilledFile filled = fill_new_file(state, fitter, *file_id, content, KeratometryFrom::Fitter);
  // Without it, the file shows no topography for the eyes whose measures came from another file.
  if (!origins_kept) filled.warnings.insert(filled.warnings.begin(), kOriginsNotKept);
  Json reply = new_file_reply(state, *file_id, filled);
  // Broader than is_partial: the file was made, so even a single exam that failed leaves the work
  // half done.
  reply["partial"] = filled.topographies.failed() > 0;
  reply["created"] = {{"file", true}};
  return reply;
}

Result<> validate_new_wearer(const NewWearer& wearer, Instant now) {
  if (wearer.account_href) RETURN_IF_ERROR(validate_account_href(*wearer.account_href));
  RETURN_IF_ERROR(validate_person_name(wearer.first_name, "Prenom"));
  RETURN_IF_ERROR(validate_person_name(wearer.last_name, "Nom"));
  // An empty birth date passes and is later stored as none.
  return validate_birth_date(wearer.birth_date, now);
}

// Found by the search at once: until a synchronisation brings the wearer, their other exams would be offered
// a new wearer again. Without a last change, the next synchronisation writes the platform's record over it.
void keep_new_wearer(AppState& state, const Fitter& fitter, const std::string& id, const NewWearer& wearer) {
  const database::PlatformWearerRow row{
      .id = id,
      .first_name = wearer.first_name,
      .last_name = wearer.last_name,
      .birth_date = wearer.birth_date.empty() ? std::nullopt : std::optional(wearer.birth_date),
      .last_update = std::nullopt,
      .owner_name = std::nullopt};
  database::upsert_wearers(state.db, {&row, 1}, fitter.session().account_key());
}

// Has the members of a reply with a file, but null, empty or zero, so that a page can read both
// alike.
Json wearer_alone_reply(const std::string& wearer_id, std::string_view name) {
  return success({{"wearerId", wearer_id},
                  {"fileId", nullptr},
                  {"topographies", Json::array()},
                  {"compute", Json::array()},
                  {"created", {{"wearer", true}, {"file", false}, {"topos", 0}}},
                  {"message", fmt::format("Porteur {} cree, sans dossier", name)},
                  {"warnings", Json::array()}});
}

// Never a rejection: the user would try again, and create the wearer twice.
Json wearer_without_file_reply(const std::string& wearer_id, std::string_view name,
                               const FileCreationError& error) {
  using enum FileCreationError::Kind;
  Json members{{"partial", true}, {"wearerId", wearer_id}, {"created", {{"wearer", true}, {"file", false}}}};
  // The file exists here but its id is unknown, so `fileId` is left out. For the other kinds it is
  // set to null.
  if (error.kind == NoId)
    return failure("Porteur cree mais ID dossier introuvable dans la reponse API", members);

  members["fileId"] = nullptr;
  if (error.kind == Unanswered) return failure("Erreur reseau creation dossier", members);
  if (error.kind == NoToken) {
    return failure(fmt::format("Porteur cree mais dossier non cree ({}). Le porteur {} existe sur Orvane.",
                               error.reason, name),
                   members);
  }
  return failure(
      fmt::format("Porteur cree mais erreur creation dossier ({}). Le porteur {} existe sur Orvane.",
                  error.status, name),
      members);
}

// With no groups nothing failed, so the first text is used. With 1 of 2 imported the last one
// reads "1/2 topographie(s) importee(s), 1 echec(s)".
std::string wearer_summary(std::string_view name, const ImportOutcome& imports) {
  if (imports.failed() == 0) return fmt::format("Porteur {} cree avec succes", name);
  if (imports.imported() == 0) {
    return fmt::format(
        "Porteur {} cree mais aucune topographie importee. Le dossier vide est accessible sur Orvane.", name);
  }
  return fmt::format(
      "Porteur {} cree — {}/{} topographie(s) importee(s), {} echec(s). Le dossier est accessible sur "
      "Orvane.",
      name, imports.imported(), imports.results.size(), imports.failed());
}

Reply create_wearer_and_import(AppState& state, const std::string& first_name, const std::string& last_name,
                               const std::string& birth_date, bool with_file, const Json::array_t& chosen,
                               const Json& refraction_od, const Json& refraction_og, const Json& lenses,
                               const std::optional<std::string>& account_href,
                               const OptionalJson& keratometry_od, const OptionalJson& keratometry_og) {
  const Fitter fitter(state.auth);
  NewWearer wearer{first_name, last_name, birth_date};
  // A maker's session must say which client account gets the wearer. For other sessions the
  // account argument is ignored.
  if (fitter.session().profile.has_maker_role()) {
    if (!account_href) return fail("Choisissez le compte client du porteur");
    wearer.account_href = account_href;
  }
  FileContent content{by_side(refraction_od, refraction_og), by_side(keratometry_od, keratometry_og), lenses};
  RETURN_IF_ERROR(validate_new_wearer(wearer, state.clock.now()));
  RETURN_IF_ERROR(validate_measurements(content));
  RETURN_IF_ERROR(validate_lenses(lenses));
  ASSIGN_OR_RETURN(content.groups, read_import_groups(chosen));
  ASSIGN_OR_RETURN(content.scanned, scan_for_import(state, content.groups));
  kImportLog.info("Creation porteur", {{"lentilles", lenses.size()}});

  // Everything that can be refused on the workstation has been by now; from here on requests go
  // out.
  ASSIGN_OR_RETURN(const Api api, fitter.api());
  ASSIGN_OR_RETURN(const std::string wearer_id, create_wearer(api, wearer));
  // Done before the file is tried, so that a wearer whose file then fails is still found by the
  // search.
  keep_new_wearer(state, fitter, wearer_id, wearer);
  const std::string name = first_name + " " + last_name;
  // The groups, measures and lenses were checked all the same, but nothing is done with them.
  if (!with_file) {
    kImportLog.info("Porteur cree sans dossier", {{"wearer_id", wearer_id}});
    return wearer_alone_reply(wearer_id, name);
  }
  const auto file_id = create_file(fitter, wearer_id);
  if (!file_id) return wearer_without_file_reply(wearer_id, name, file_id.error());

  // Asks for the exam's keratometry, where new_file_and_import asks for the fitter's.
  const FilledFile filled = fill_new_file(state, fitter, *file_id, content, KeratometryFrom::Exam);
  Json reply = new_file_reply(state, *file_id, filled);
  reply["wearerId"] = wearer_id;
  reply["partial"] = is_partial(filled.topographies);
  reply["created"] = {{"wearer", true}, {"file", true}, {"topos", filled.topographies.imported()}};
  reply["message"] = wearer_summary(name, filled.topographies);
  return reply;
}

}  // namespace

// The keys follow the order of each handler's parameters. The compiler checks only their number,
// so two swapped keys of one type, such as "refractionOd" and "refractionOg", would build and
// exchange the eyes. All four are asynchronous because they wait on the platform.
void add_import_commands(CommandTable& table) {
  table.add("import_topos_to_file", Kind::Async, import_topos_to_file, "fileId", "groups");
  table.add("create_followup_and_import", Kind::Async, create_followup_and_import, "fileId", "groups");
  table.add("new_file_and_import", Kind::Async, new_file_and_import, "wearerId", "groups", "refractionOd",
            "refractionOg", "lenses", "keratometryOd", "keratometryOg", "topoOrigin");
  table.add("create_wearer_and_import", Kind::Async, create_wearer_and_import, "firstName", "lastName",
            "birthDate", "createFile", "groups", "refractionOd", "refractionOg", "lenses", "accountHref",
            "keratometryOd", "keratometryOg");
}

}  // namespace veltra
