/*
 * Looks up a prescriber or searches client accounts with one request, and cuts the answer down to
 * the members that callers use. The search settles queries of an unsuitable length before it asks
 * for a token.
 */
#include "platform/directory.h"

#include "base/text.h"
#include "platform/links.h"

namespace veltra {

using namespace std::chrono_literals;

Result<Json> fetch_prescriber(const Api& api, const std::string& prescriber_id) {
  ASSIGN_OR_RETURN(const Json prescriber, api.get_json("/prescribers/" + prescriber_id, 10s));
  return copy_members(prescriber, {"firstName", "lastName", "phoneNumber", "streetNumber", "streetName",
                                   "building", "complementaryInfo", "zipCode", "locality"});
}

Result<std::vector<AccountSummary>> search_accounts(Auth& auth, std::string_view query) {
  constexpr int kNothingInRange = 416;
  std::vector<AccountSummary> accounts;
  const std::string wanted(trim(query));
  if (char_count(wanted) < 2 || char_count(wanted) > 100) return accounts;

  ASSIGN_OR_RETURN(const Api api, auth.api());
  const std::string link = "/accounts?" + url_encode({{"q", wanted}});
  // The range includes both ends, so 0-49 is 50 items.
  const HttpResult answer = api.send(api.request(Method::Get, link, 15s).with_header("Range", "items=0-49"));
  if (!answer) return fail("Erreur connexion API");
  // This status means that nothing lies in the range, so it is an empty result. It must be tested
  // before ok(), which would make it a failure.
  if (answer->status == kNothingInRange) return accounts;
  if (!answer->ok()) return fail("Recherche de comptes impossible ({})", answer->status);
  const std::optional<Json> items = answer->json();
  if (!items || !items->is_array()) return fail("Recherche de comptes illisible");

  for (const JsonView item : *items) {
    const std::optional<std::string> href = find_link(item, "self");
    // An account without a link of its own is skipped, so fewer may come back than the platform
    // sent.
    if (!href) continue;
    accounts.push_back({*href, item["number"].text_or(""), hal_display_name(item["_embedded"]["owner"])});
  }
  return accounts;
}

}  // namespace veltra
