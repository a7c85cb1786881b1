/*
 * Reads the user's profile and preferences from the platform and turns its JSON into the
 * application's types. Each fetch checks in turn that an answer came, that its status is a success
 * and that its body parses, with a failure text for each. `fetch_preferences` needs the user's
 * identifier, and goes through `fetch_me` when it is given no link to take it from.
 */
#include "platform/profile.h"

#include "base/identifier.h"
#include "base/log.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::auth"};

// An account's own record gives its number alone: the rest is the user's.
AccountInfo account_of(JsonView me, std::string number) {
  return {.number = std::move(number),
          .name = me["displayName"].text(),
          .postal_code = me["postalCode"].text(),
          .locality = me["locality"].text(),
          .country = me["country"].text(),
          .phone = me["phoneNumber"].text(),
          .email = me["email"].text(),
          .role = me["role"].text()};
}

UserProfile profile_of(JsonView me) {
  UserProfile profile{.user_href = find_link(me, "self"),
                      .first_name = me["firstName"].text(),
                      .last_name = me["lastName"].text(),
                      .display_name = me["displayName"].text(),
                      .locale = me["preferredLanguage"].text(),
                      .role = me["role"].text()};
  // `preferredLanguage` comes first; `locale` serves only when it is absent.
  fill_missing(profile.locale, me["locale"].text());
  for (const JsonView account : me["_embedded"]["accounts"].items()) {
    const std::optional<std::string> number = account["number"].text();
    // An account without a number still enters `accounts`, with an empty one, but not
    // `account_numbers`. The two lists can differ in length, so they must not be matched by index.
    if (number) profile.account_numbers.push_back(*number);
    profile.accounts.push_back(account_of(me, number.value_or("")));
  }
  return profile;
}

// A list comes bare, or as the first array among the embedded members.
Json list_in(JsonView body) {
  if (body.is_array()) return body.json();
  if (body["_embedded"].is_object()) {
    // {"_embedded": {"items": [1, 2]}} gives [1, 2]. A body of another shape gives an empty list,
    // not a failure.
    for (const Json& member : body["_embedded"].json()) {
      if (member.is_array()) return member;
    }
  }
  return Json::array();
}

}  // namespace

Result<UserProfile> fetch_me(const Api& api) {
  const HttpResult answer = api.get("/me", 10s);
  if (!answer) return fail("Erreur /me: {}", answer.error().description);
  if (!answer->ok()) return fail("/me failed: {}", answer->status);
  const std::optional<Json> me = answer->json();
  // `body_error` is set when the body was dropped or cut, for instance past its limit, and then
  // explains the failure better than "JSON illisible".
  if (!me) return fail("Erreur parsing /me: {}", answer->body_error.value_or("JSON illisible"));

  UserProfile profile = profile_of(*me);
  kLog.info("Profile loaded", {{"count", profile.accounts.size()}});
  return profile;
}

UserProfile load_profile(const Api& api) {
  Result<UserProfile> profile = fetch_me(api);
  if (!profile) kLog.warn("Profil /me indisponible", {{"error", profile.error()}});
  // A caller cannot tell this empty profile from a failure; one that must know calls `fetch_me`.
  return std::move(profile).value_or(UserProfile{});
}

Result<Json> fetch_preferences(const Api& api, std::optional<std::string> user_href) {
  // An empty link counts as unknown and costs one more request; a failure of that request is
  // returned as it is.
  if (!user_href || user_href->empty()) {
    ASSIGN_OR_RETURN(const UserProfile profile, fetch_me(api));
    if (!profile.user_href) return fail("Profil sans lien utilisateur");
    user_href = profile.user_href;
  }
  const std::string user_id = id_of_link(user_href);
  // The identifier becomes a segment of the path below, so it is checked before it is joined.
  RETURN_IF_ERROR(validate_identifier(user_id, "userId"));

  const HttpResult answer = api.get("/users/" + user_id + "/preferences", 10s);
  if (!answer) return fail("Erreur reseau preferences");
  if (!answer->ok()) return fail("Preferences indisponibles ({})", answer->status);
  const std::optional<Json> body = answer->json();
  if (!body) return fail("Erreur parsing preferences");
  return list_in(*body);
}

}  // namespace veltra
