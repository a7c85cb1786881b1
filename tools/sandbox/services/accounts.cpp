/*
 * Answers requests about the signed-in user, accounts and prescribers. The routing table at the
 * end ties paths to handlers; each handler reads the state through its Exchange, and none changes
 * it. Documents are built from a list of the fields to show, to which links and embedded records
 * are added. A handler refuses by throwing, through Refusal or require.
 */
#include <fmt/core.h>

#include "base/numbers.h"
#include "base/text.h"
#include "sandbox/services/hal.h"
#include "sandbox/services/routes.h"

namespace veltra::sandbox {
namespace {

// The owner appears twice, as a link to follow and as an embedded summary that spares a request.
Json account_document(const Json& state, const Json& account) {
  Json document = document_of("accounts", account, {"number"});
  document["_links"]["owner"] = link("users", account.at("owner").get<std::string>());
  document["_embedded"]["owner"] = user_summary(state, account.at("owner"));
  return document;
}

Response get_me(Exchange& exchange) {
  const Json& user = exchange.user();
  Json me = document_of("users", user,
                        {"firstName", "lastName", "displayName", "email", "role", "preferredLanguage",
                         "postalCode", "locality", "country", "phoneNumber"});
  Json& accounts = me["_embedded"]["accounts"] = Json::array();
  // A user without an account gets an empty list, not an error.
  if (const auto id = JsonView(user)["account"].text()) {
    accounts.push_back(account_document(exchange.state, exchange.state.at("accounts").at(*id)));
  }
  return json_response(me);
}

Response get_preferences(Exchange& exchange) {
  if (exchange.ids[0] != exchange.user_id) throw Refusal{403, "another user's preferences"};
  return json_response(exchange.user().at("preferences"));
}

// The first and the last index of "items=<first>-<last>".
std::pair<std::size_t, std::size_t> requested_range(const Request& request) {
  // The path matcher is used here to split the header: each star yields one bound.
  const auto bounds = match_path("items=*-*", request.header("range"));
  require(bounds.has_value(), "a range of items is expected");
  const auto first = parse_number<std::size_t>(bounds->front());
  const auto last = parse_number<std::size_t>(bounds->back());
  require(first && last && *first <= *last, "malformed range");
  return {*first, *last};
}

// The query must already be in lower case, as only the fields are lowered here. A missing field
// counts as empty.
bool account_matches(const Json& state, const Json& account, const std::string& query) {
  const JsonView owner = JsonView(state)["users"][account.at("owner").get<std::string>()];
  for (const JsonView field : {JsonView(account)["number"], owner["displayName"], owner["firstName"],
                               owner["lastName"], owner["email"]}) {
    if (to_lower(field.text_or("")).contains(query)) return true;
  }
  return false;
}

Response search_accounts(Exchange& exchange) {
  const auto query = find_field(exchange.request.query, "q");
  require(query.has_value(), "q is missing");
  const auto [first, last] = requested_range(exchange.request);

  Json page = Json::array();
  std::size_t total = 0;
  for (const Json& account : exchange.state.at("accounts")) {
    // Accounts of others are skipped before they are counted, so the total does not reveal them.
    const bool is_visible = exchange.is_staff() || account.at("id") == exchange.user().at("account");
    if (!is_visible || !account_matches(exchange.state, account, to_lower(*query))) continue;
    // The total doubles as the index of the current match and goes on past the page. With three
    // matches, items=0-1 gives two documents, status 206 and "items 0-1/3"; items=0-49 gives all
    // three, status 200 and "items 0-2/3".
    if (first <= total && total <= last) page.push_back(account_document(exchange.state, account));
    ++total;
  }
  // Also keeps the last index below from being computed for an empty page.
  if (page.empty()) throw Refusal{416, "no item in that range"};

  Response response = json_response(page, page.size() == total ? 200 : 206);
  response.headers = {
      {"Content-Range", fmt::format("items {}-{}/{}", first, first + page.size() - 1, total)}};
  return response;
}

Response get_prescriber(Exchange& exchange) {
  return json_response(document_of("prescribers", exchange.find("prescribers", exchange.ids[0]),
                                   {"firstName", "lastName", "phoneNumber", "streetNumber", "streetName",
                                    "building", "complementaryInfo", "zipCode", "locality"}));
}

}  // namespace

void add_account_routes(Routes& routes) {
  routes.push_back({"GET", "/me", get_me});
  routes.push_back({"GET", "/users/*/preferences", get_preferences});
  routes.push_back({"GET", "/accounts", search_accounts});
  routes.push_back({"GET", "/prescribers/*", get_prescriber});
}

}  // namespace veltra::sandbox
