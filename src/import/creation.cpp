/*
 * Creates wearers, files and follow-ups on the platform, each with one request whose answer must
 * give the new id. A wearer first needs an owner, looked up with a separate request, because the
 * owner's link forms the address it is posted to. A creation request that gets no answer is
 * reported according to whether anything was sent, since the record may exist and a second try
 * would double it.
 */
#include "import/creation.h"

#include "import/journal.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kHouseAccountNumber = "0000000000";
constexpr int kRangeNotSatisfiable = 416;  // How the platform answers a search that finds nothing.

Result<std::string> find_user_href(const Api& api) {
  const HttpResult answer = api.get("/me", 10s);
  if (!answer) return fail("Erreur connexion API");
  if (!answer->ok()) return fail("Impossible de recuperer le profil");
  const std::optional<Json> me = answer->json();
  if (!me) return fail("Erreur parsing /me");
  // A missing link and an empty one end in the same error, since an empty one would lead to the
  // bare /wearers.
  std::string href = find_link(*me, "self").value_or("");
  if (href.empty()) return fail("User href introuvable");
  return href;
}

Result<Json> search_house_account(const Api& api) {
  // Asks for the first 50 matches only, so an account beyond them is not found.
  const HttpResult answer =
      api.send(api.request(Method::Get, fmt::format("/accounts?q={}", kHouseAccountNumber), 15s)
                   .with_header("Range", "items=0-49"));
  if (!answer) return fail("Erreur connexion API");
  // No match is an empty list here, so that the caller reports the missing account and not a
  // failed search.
  if (answer->status == kRangeNotSatisfiable) return Json::array();
  if (!answer->ok()) return fail("Recherche de comptes impossible ({})", answer->status);
  Json accounts = answer->json().value_or(nullptr);
  if (!accounts.is_array()) return fail("Recherche de comptes illisible");
  return accounts;
}

Result<std::string> find_house_owner_href(const Api& api) {
  ASSIGN_OR_RETURN(const Json accounts, search_house_account(api));
  for (const JsonView account : accounts) {
    // Only an exact number counts, and the first account that has it decides: without an owner
    // link, the loop ends in the failure below.
    if (account["number"].text() != kHouseAccountNumber) continue;
    // An empty link would put the wearer in the bare collection, under nobody.
    if (auto owner = find_link(account, "owner").value_or(""); !owner.empty()) return owner;
    break;
  }
  return fail("Équipe Tavrelis introuvable sur Orvane");
}

// Why a record asked for got no answer. It may still have been made, unless the request never left: told as
// not made, it would be asked for again, and be there twice.
std::string unanswered(const HttpError& error, std::string_view not_sent, std::string_view maybe_made) {
  if (error.nothing_sent) return std::string(not_sent);
  return fmt::format("Orvane n'a pas répondu : {}", maybe_made);
}

}  // namespace

// With an account the wearer goes to the house account's owner, otherwise to the user that /me
// describes. An owner link of /users/7, say, is posted to as /users/7/wearers.
Result<std::string> create_wearer(const Api& api, const NewWearer& wearer) {
  ASSIGN_OR_RETURN(const std::string owner,
                   wearer.account_href ? find_house_owner_href(api) : find_user_href(api));

  Json body{{"firstName", wearer.first_name}, {"lastName", wearer.last_name}};
  // An unknown date is left out rather than sent as an empty string.
  if (!wearer.birth_date.empty()) body["birthDate"] = wearer.birth_date;
  if (wearer.account_href) {
    body["_links"]["accounts"]["href"] = *wearer.account_href;
    body["_links"]["owner"]["href"] = owner;
  }

  const HttpResult answer = api.send(api.request(Method::Post, owner + "/wearers", 15s).with_json(body));
  if (!answer) {
    return fail(unanswered(answer.error(), "Erreur reseau creation porteur",
                           "le porteur a peut-être été créé. Cherchez-le dans la liste avant de réessayer."));
  }
  if (!answer->ok()) return fail("Erreur creation porteur ({})", answer->status);
  // From here on the wearer exists, so a missing id must not read as a failed creation.
  std::string id = id_of_resource(answer->json().value_or(nullptr));
  if (id.empty()) {
    return fail(
        "Orvane a créé le porteur sans en donner l'identifiant : cherchez-le dans la liste avant de "
        "réessayer.");
  }
  return id;
}

std::expected<std::string, FileCreationError> create_file(const Fitter& fitter, std::string_view wearer_id) {
  using enum FileCreationError::Kind;

  const Result<Api> api = fitter.api();
  if (!api) return std::unexpected(FileCreationError{.kind = NoToken, .reason = api.error()});
  const std::string link = fmt::format("/wearers/{}/files", wearer_id);
  const HttpResult answer = api->send(api->request(Method::Post, link, 15s).with_json(Json::object()));
  if (!answer) {
    // maybe_made is false only when nothing was sent, which is when asking again cannot double the
    // file.
    return std::unexpected(FileCreationError{.kind = Unanswered, .maybe_made = !answer.error().nothing_sent});
  }
  if (!answer->ok()) return std::unexpected(FileCreationError{Refused, answer->status});
  std::string id = id_of_resource(answer->json().value_or(nullptr));
  if (id.empty()) return std::unexpected(FileCreationError{NoId});
  kImportLog.info("Dossier cree", {{"file_id", id}});
  return id;
}

Result<ImportTarget> create_followup(const Api& api, const std::string& file_id) {
  HttpRequest request = api.request(Method::Put, fmt::format("/files/{}/follow-up?mode=1", file_id), 15s);
  request.with_json({{"currentStep", 1}, {"left", Json::array()}, {"right", Json::array()}});
  request.idempotent = false;  // A PUT, but each one makes a follow-up.

  const HttpResult answer = api.send(request);
  if (!answer) {
    return fail(
        unanswered(answer.error(), "Erreur reseau creation suivi",
                   "le suivi a peut-être été créé. Rouvrez le porteur pour voir ses dossiers avant de "
                   "réessayer."));
  }
  if (!answer->ok()) {
    kImportLog.warn("Erreur creation suivi", {{"status", answer->status}});
    return fail("Erreur creation suivi ({}). Le dossier doit avoir des lentilles calculees.", answer->status);
  }
  // The answer's own id comes first, and id_of_resource is the fallback.
  const Json followup = answer->json().value_or(nullptr);
  kImportLog.debug("Reponse follow-up recue");

  // Sent to the file itself, the exams would take the place of those that the lenses were computed on.
  ImportTarget target{JsonView(followup)["id"].text_or(id_of_resource(followup))};
  // Without the follow-up's id there is nowhere to send the exams, and file_id is no substitute.
  if (target.file_id.empty()) {
    return fail("Suivi cree mais ID introuvable dans la reponse API : aucune topographie importee");
  }
  // A side without an eye link gets an empty string and does not fail, as the follow-up is already
  // made.
  for (const Side side : kSides) target.eye_links[side] = find_link(followup, side, "eye").value_or("");
  kImportLog.info("Suivi cree", {{"file_id", target.file_id}});
  return target;
}

}  // namespace veltra
