/*
 * Answers the requests that list, read and create wearers from the JSON state that the exchange
 * carries. Reading starts from one summary with the owner embedded, and a single wearer gets its
 * files as well. Creating checks the body, settles which account the wearer goes to, and calls
 * add_wearer only once these checks have passed.
 */
#include <algorithm>

#include "base/text.h"
#include "sandbox/records.h"
#include "sandbox/services/hal.h"
#include "sandbox/services/routes.h"

namespace veltra::sandbox {
namespace {

Json wearer_summary(const Json& state, const Json& wearer) {
  Json summary = document_of("wearers", wearer, {"firstName", "lastName", "birthDate", "lastUpdate"});
  summary["_embedded"]["owner"] = user_summary(state, wearer.at("owner"));
  return summary;
}

Json wearer_document(const Json& state, const Json& wearer) {
  Json document = wearer_summary(state, wearer);
  Json& files = document["_embedded"]["files"] = Json::array();
  // The wearer holds only file ids. An id that the state's "files" lacks makes at() throw, so
  // whoever removes a file must also take its id out of the wearer.
  for (const Json& id : wearer.at("files")) {
    files.push_back(file_summary(state.at("files").at(id.get<std::string>())));
  }
  return document;
}

// Written wearer by wearer: the list of a large practice is never held as one document.
Response list_wearers(Exchange& exchange) {
  std::vector<std::string> items;
  for (const Json& wearer : exchange.state.at("wearers")) {
    if (exchange.can_see(wearer)) items.push_back(dump_json(wearer_summary(exchange.state, wearer)));
  }
  return {.body = "[" + join(items, ",") + "]"};
}

Response get_wearer(Exchange& exchange) {
  return json_response(wearer_document(exchange.state, exchange.find("wearers", exchange.ids[0])));
}

// The lengths must agree too, so "2024-1-05" fails. Only the shape counts: the digits are not
// weighed as a month or a day.
bool is_day(std::string_view text) {
  return std::ranges::equal(text, std::string_view("0000-00-00"), [](char given, char form) {
    return form == '-' ? given == '-' : is_ascii_digit(given);
  });
}

// A fitter creates wearers under their own name. The maker's staff create them under the owner of the
// house account, and name the client's account.
std::string account_of_new_wearer(const Exchange& exchange, JsonView links) {
  const std::string& owner_id = exchange.ids[0];
  if (!exchange.is_staff()) {
    // Any "_links" at all is refused here, even one that names the fitter's own account, which is
    // taken from the user's record instead.
    if (owner_id != exchange.user_id || links.exists()) throw Refusal{403, "not for another user"};
    return exchange.user().at("account").get<std::string>();
  }
  if (exchange.state.at("accounts").at(kHouseAccount).at("owner") != owner_id) {
    throw Refusal{403, "not the owner of the house account"};
  }
  require(links["owner"].json() == link("users", owner_id), "the owner link differs from the address");
  // For "/accounts/a7" the star yields "a7". A missing link reads as empty text, which does not
  // match, and require then stops before front() is reached.
  const auto account = match_path("/accounts/*", links["accounts"]["href"].text_or(""));
  require(account && exchange.state.at("accounts").contains(account->front()), "unknown account");
  return account->front();
}

Response create_wearer(Exchange& exchange) {
  const Json document = exchange.body({"firstName", "lastName", "birthDate", "_links"});
  const JsonView body(document);
  const Person person{body["firstName"].text_or(""), body["lastName"].text_or(""),
                      body["birthDate"].text_or("")};
  require(!trim(person.first_name).empty() && !trim(person.last_name).empty(), "a name is missing");
  // The date may be left out. One given as empty text fails is_day, as it lacks the ten
  // characters.
  require(!body["birthDate"].exists() || is_day(person.birth_date), "malformed birthDate");
  const std::string account = account_of_new_wearer(exchange, body["_links"]);

  const Json& wearer = add_wearer(exchange.state, next_id(exchange.state, "w"), person, exchange.ids[0],
                                  account, exchange.now);
  return json_response(wearer_document(exchange.state, wearer), 201);
}

}  // namespace

void add_wearer_routes(Routes& routes) {
  routes.push_back({"GET", "/wearers", list_wearers});
  routes.push_back({"GET", "/wearers/*", get_wearer});
  // The star fills ids[0], which is the owner's id here but the wearer's id in the GET route
  // above.
  routes.push_back({"POST", "/users/*/wearers", create_wearer});
}

}  // namespace veltra::sandbox
