#include "platform/wearer_sync.h"

#include "base/log.h"
#include "database/wearers.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::commands::wearers"};

// Every wearer of the user's accounts in one list: some 40,000 of them, well under a kilobyte each. The
// bound leaves a large practice room to grow; it is there only so that no answer can take all memory.
constexpr std::size_t kMaxWearerListBytes = std::size_t{256} << 20;

void take_accounts(UserProfile& stored, const UserProfile& read) {
  fill_missing(stored.role, read.role);
  fill_missing(stored.user_href, read.user_href);
  if (read.account_numbers.empty()) return kLog.warn("Profil /me sans compte Orvane");
  stored.account_numbers = read.account_numbers;
  stored.accounts = read.accounts;
  fill_missing(stored.locale, read.locale);
}

// One copy gives the token and the key, so that a user's wearers never go under the next user's key. A
// sync begun for one user ends as signed out when another signs in while the profile is read.
Result<SignedIn> session_with_account(Auth& auth) {
  ASSIGN_OR_RETURN(SignedIn user, auth.signed_in());
  if (!user.session.account_key().empty()) return user;

  const Result<> reloaded = auth.reload_profile(user.api, take_accounts);
  if (!reloaded) kLog.warn("Profil /me indisponible", {{"error", reloaded.error()}});
  ASSIGN_OR_RETURN(SignedIn completed, auth.signed_in_as(user.session.user_key()));
  if (completed.session.account_key().empty()) return fail("Compte Orvane introuvable, reconnectez-vous");
  return completed;
}

Result<Json> fetch_wearer_list(const Api& api) {
  HttpRequest request = api.request(Method::Get, "/wearers", 120s);
  request.max_body = kMaxWearerListBytes;
  const HttpResult answer = api.send(request);
  if (!answer) return fail("Erreur connexion API");
  std::optional<Json> list = answer->ok() ? answer->json() : std::nullopt;
  if (!list || !list->is_array()) return fail("Erreur recuperation porteurs");
  return *std::move(list);
}

database::PlatformWearerRow wearer_row_from_hal(JsonView item, bool with_owner) {
  return {.id = id_of_resource(item),
          .first_name = item["firstName"].text_or(""),
          .last_name = item["lastName"].text_or(""),
          .birth_date = item["birthDate"].text(),
          .last_update = item["lastUpdate"].text(),
          .owner_name = with_owner ? hal_display_name(item["_embedded"]["owner"]) : std::nullopt};
}

std::vector<database::PlatformWearerRow> wearer_rows(const Json& list, bool with_owner) {
  std::vector<database::PlatformWearerRow> rows;
  rows.reserve(list.size());
  for (const Json& item : list) {
    database::PlatformWearerRow row = wearer_row_from_hal(item, with_owner);
    if (!row.id.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

Result<WearerSyncReport> sync_wearers(Auth& auth, database::Database& db) {
  ASSIGN_OR_RETURN(const SignedIn user, session_with_account(auth));
  ASSIGN_OR_RETURN(const Json list, fetch_wearer_list(user.api));
  const AuthSession& session = user.session;

  const std::string key = session.account_key();
  const bool was_empty = database::count_wearers_for_account(db, key) == 0;
  const std::optional<std::size_t> written =
      database::upsert_wearers(db, wearer_rows(list, session.profile.is_maker_staff()), key);
  if (!written) return fail("Enregistrement impossible sur le poste");

  return WearerSyncReport{.count = database::count_wearers_for_account(db, key),
                          .added = was_empty ? *written : 0,
                          .updated = was_empty ? 0 : *written,
                          .unchanged = list.size() - *written};
}

}  // namespace veltra
