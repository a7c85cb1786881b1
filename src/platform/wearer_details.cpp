/*
 * Reads one wearer from the platform, gathers the files and their follow-ups into a flat JSON
 * list, and stores those that have an identifier as rows under the user's account key. The wearer
 * is fetched first, since the rest is derived from that answer. Follow-ups that need a read of
 * their own run in parallel, and a second loop collects them in the files' order. Failing to read
 * the wearer fails the whole call, whereas a failed follow-up read costs just those follow-ups.
 */
#include "platform/wearer_details.h"

#include <future>

#include "base/identifier.h"
#include "base/log.h"
#include "database/batch.h"
#include "database/platform_files.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using database::PlatformFileRow;

constexpr Logger kLog{"orvane_veltra_lib::commands::wearers"};

Result<Json> fetch_wearer(const Api& api, const std::string& wearer_id) {
  const HttpResult answer = api.get("/wearers/" + wearer_id, 15s);
  if (!answer) return fail("Erreur connexion API");
  // No answer about the wearer: what was kept of them stays.
  if (answer->not_served_now()) return fail("Serveur Orvane indisponible ({})", answer->status);
  if (answer->token_refused()) return fail(std::string(kSessionRefused));
  // Comes after the two tests above, so that an outage or a refused token is not reported as an
  // unknown wearer.
  if (!answer->ok()) return fail(std::string(kWearerNotGiven));
  std::optional<Json> wearer = answer->json();
  if (!wearer) return fail("Réponse Orvane invalide");
  return *std::move(wearer);
}

// Those that came with the wearer, else those of the file's own record.
Json follow_ups_of(const Api& api, JsonView item, const std::string& file_id) {
  const JsonView embedded = item["_embedded"]["followUps"];
  if (!embedded.items().empty()) return embedded.json();

  const Result<Json> file = api.get_json("/files/" + file_id, 10s);
  if (file) return JsonView(*file)["_embedded"]["followUps"].json();
  kLog.warn("Suivis du dossier illisibles", {{"error", file.error()}, {"file_id", file_id}});
  return Json::array();
}

PlatformFileRow file_row(JsonView item, const std::string& wearer_id) {
  return {.id = id_of_resource(item),
          .wearer_id = wearer_id,
          .created_at = item["createdAt"].text(),
          .last_update = item["lastUpdate"].text(),
          .last_follow_up = item["lastFollowUp"].integer().value_or(0),
          .created_by = item["createdBy"].text()};
}

PlatformFileRow follow_up_row(JsonView item, const std::string& wearer_id) {
  return {.id = id_of_resource(item),
          .wearer_id = wearer_id,
          .created_at = item["createdAt"].text(),
          .last_follow_up = item["followUp"].integer().value_or(0)};
}

Json wearer_file_entry(const PlatformFileRow& row) {
  return {{"id", row.id},
          {"createdAt", or_null(row.created_at)},
          {"lastUpdate", or_null(row.last_update)},
          {"lastFollowUp", row.last_follow_up},
          {"createdBy", or_null(row.created_by)}};
}

Json follow_up_entry(const PlatformFileRow& row, JsonView item, const std::string& parent_id) {
  Json entry = wearer_file_entry(row);
  entry["createdAt"] = item["createdAt"].json();
  entry["followUpOf"] = parent_id;
  return entry;
}

void cache_files(database::Database& db, const std::vector<PlatformFileRow>& rows,
                 std::string_view account_key) {
  const database::Batch batch(db);
  for (const PlatformFileRow& row : rows) database::upsert_file(db, row, account_key);
}

}  // namespace

Result<Json> read_wearer_details(Auth& auth, database::Database& db, const std::string& wearer_id,
                                 FollowUps follow_ups) {
  // The identifier becomes part of a URL path, so it is checked before any request.
  RETURN_IF_ERROR(validate_identifier(wearer_id, "wearerId"));
  ASSIGN_OR_RETURN(const SignedIn user, auth.signed_in());
  const Api& api = user.api;
  // Taken from the same `user` as `api`, so the rows go under the account of the session that read
  // them.
  const std::string account_key = user.session.account_key();
  ASSIGN_OR_RETURN(const Json wearer, fetch_wearer(api, wearer_id));

  // The files whose follow-ups did not come with the wearer are read side by side.
  const std::vector<JsonView> items = JsonView(wearer)["_embedded"]["files"].items();
  std::vector<std::future<Json>> pending(items.size());
  for (std::size_t at = 0; at < items.size(); ++at) {
    const PlatformFileRow file = file_row(items[at], wearer_id);
    // Leaves an empty future, which the second loop recognises with `valid()`. A follow-up number
    // that is missing or not an integer was read as 0, so it starts no read.
    if (follow_ups == FollowUps::Left || file.id.empty() || file.last_follow_up < 1) continue;
    // The tasks refer to `api` and to views of `wearer`. Both outlive `pending`, being declared
    // before it, and the destructor of a future from `std::async` waits for its task, so an early
    // exit leaves no task with dangling references.
    pending[at] = std::async(std::launch::async,
                             [&api, item = items[at], id = file.id] { return follow_ups_of(api, item, id); });
  }

  Json files = Json::array();
  std::vector<PlatformFileRow> rows;
  for (std::size_t at = 0; at < items.size(); ++at) {
    const PlatformFileRow file = file_row(items[at], wearer_id);
    files.push_back(wearer_file_entry(file));
    // A file without an identifier is listed, but is neither cached nor given follow-ups.
    if (file.id.empty()) continue;
    rows.push_back(file);
    if (!pending[at].valid()) continue;

    // Waiting in index order keeps the list stable whichever read ends first: A with two
    // follow-ups, then B, gives A, A1, A2, B.
    const Json file_follow_ups = pending[at].get();
    for (const JsonView follow_up : JsonView(file_follow_ups).items()) {
      const PlatformFileRow row = follow_up_row(follow_up, wearer_id);
      if (row.id.empty()) continue;
      rows.push_back(row);
      files.push_back(follow_up_entry(row, follow_up, file.id));
    }
  }
  cache_files(db, rows, account_key);

  Json names = copy_members(wearer, {"firstName", "lastName", "birthDate"});
  names["id"] = wearer_id;
  return Json{{"wearer", std::move(names)}, {"files", std::move(files)}};
}

}  // namespace veltra
