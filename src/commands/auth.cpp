#include "base/log.h"
#include "base/text.h"
#include "commands/areas.h"
#include "config/saved_credentials.h"
#include "platform/profile.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::auth"};

// As the sign-in forms hold them: the longest address that mail carries, and far beyond any password.
constexpr std::size_t kLongestUsername = 254;
constexpr std::size_t kLongestPassword = 256;

Json accounts_json(const std::vector<AccountInfo>& accounts) {
  Json list = Json::array();
  for (const AccountInfo& account : accounts) {
    list.push_back({{"number", account.number},
                    {"name", or_null(account.name)},
                    {"address", nullptr},  // The platform's profile has neither address nor fax.
                    {"fax", nullptr},
                    {"zipCode", or_null(account.postal_code)},
                    {"city", or_null(account.locality)},
                    {"country", or_null(account.country)},
                    {"phone", or_null(account.phone)},
                    {"email", or_null(account.email)},
                    {"role", or_null(account.role)}});
  }
  return list;
}

Json status_reply(const AppState& state) {
  const AuthSession session = state.auth.session();
  const UserProfile& profile = session.profile;
  return {{"authenticated", session.cached_access_token(state.clock.now()).has_value()},
          {"username", or_null(session.username)},
          {"firstName", or_null(profile.first_name)},
          {"lastName", or_null(profile.last_name)},
          {"displayName", or_null(profile.display_name)},
          {"accountNumbers", profile.account_numbers},
          {"locale", or_null(profile.locale)},
          {"role", or_null(profile.role)},
          {"tavrelisStaff", profile.is_maker_staff()},
          {"accounts", accounts_json(profile.accounts)},
          {"reachable", state.reach.reachable()},
          {"sessionRefused", state.reach.session_refused()}};
}

Json grant_failure(const TokenError& error, Json members = Json::object()) {
  members["errorKind"] = error.error_kind();
  return failure(error.login_error_message(), std::move(members));
}

// A failure here changes nothing to the session, so nobody is told of it.
void forget_credentials(AppState& state) {
  std::ignore = clear_saved_credentials(state.config, state.host.credentials);
}

// What the sign-in form refuses is never sent to the identity server, typed or saved.
Result<> check_credentials(std::string_view username, std::string_view password) {
  RETURN_IF_ERROR(check_text_length(username, kLongestUsername, "Email trop long"));
  return check_text_length(password, kLongestPassword, "Mot de passe trop long");
}

Reply orvane_login(AppState& state, const std::string& username, const std::string& password,
                   std::optional<bool> remember) {
  if (auto checked = check_credentials(username, password); !checked) return failure(checked.error());
  if (const auto signed_in = state.auth.password_login(username, password); !signed_in) {
    kLog.warn("Connexion Orvane echouee", {{"error", signed_in.error().technical_text()}});
    return grant_failure(signed_in.error());
  }
  if (!remember.value_or(false)) {
    forget_credentials(state);
    return success({{"username", username}, {"remembered", false}});
  }
  // The sign-in holds without it; the pages tell the fitter that the next start will ask again. So nothing
  // saved before is kept either: it could be another fitter's, and the next start would sign them in.
  const Result<> saved = save_credentials(state.config, state.host.credentials, {username, password});
  if (!saved) {
    kLog.warn("Identifiants non enregistres", {{"error", saved.error()}});
    forget_credentials(state);
  }
  return success({{"username", username}, {"remembered", saved.has_value()}});
}

Reply auto_login_saved(AppState& state) {
  const std::optional<Credentials> saved = load_saved_credentials(state.config, state.host.credentials);
  if (!saved) return Json{{"success", false}, {"hadSaved", false}};
  // Saved by an earlier version, or written into the settings by hand: it could never be typed, and the
  // next start would send it again, so it is forgotten.
  if (auto checked = check_credentials(saved->username, saved->password); !checked) {
    forget_credentials(state);
    kLog.warn("Auto-login refuse", {{"error", checked.error()}});
    return failure(checked.error(), {{"hadSaved", true}, {"credentialsCleared", true}});
  }
  const auto signed_in = state.auth.password_login(saved->username, saved->password);
  if (signed_in) return success({{"username", saved->username}});

  const bool cleared = signed_in.error().is_refusal();
  if (cleared) forget_credentials(state);
  kLog.warn("Auto-login echoue", {{"error", signed_in.error().technical_text()}, {"cleared", cleared}});
  return grant_failure(signed_in.error(), {{"hadSaved", true}, {"credentialsCleared", cleared}});
}

Reply orvane_logout(AppState& state) {
  state.auth.sign_out();
  state.file_records.forget_all();
  forget_credentials(state);
  return success();
}

Reply clear_credentials(AppState& state) {
  forget_credentials(state);
  return success();
}

// Also repairs a session whose profile could not be read at sign-in.
Reply orvane_auth_status(AppState& state) {
  const AuthSession session = state.auth.session();
  const std::optional<std::string> token = session.cached_access_token(state.clock.now());
  if (token && session.profile.accounts.empty() && !session.profile.is_maker_staff()) {
    std::ignore = state.auth.reload_profile(state.auth.api_with(*token), complete_profile);
  }
  return status_reply(state);
}

Reply refresh_profile(AppState& state) {
  ASSIGN_OR_RETURN(const Api api, state.auth.api());
  const Result<> reloaded = state.auth.reload_profile(api, update_profile);
  if (!reloaded) return fail("Erreur profil: {}", reloaded.error());
  return status_reply(state);
}

Reply get_user_preferences(AppState& state) {
  ASSIGN_OR_RETURN(const SignedIn user, state.auth.signed_in());
  ASSIGN_OR_RETURN(Json preferences, fetch_preferences(user.api, user.session.profile.user_href));
  return preferences;
}

}  // namespace

void add_auth_commands(CommandTable& table) {
  table.add("orvane_login", Kind::Async, orvane_login, "username", "password", "remember");
  table.add("auto_login_saved", Kind::Async, auto_login_saved);
  table.add("orvane_logout", Kind::Async, orvane_logout);
  table.add("clear_saved_credentials", Kind::Sync, clear_credentials);
  table.add("orvane_auth_status", Kind::Async, orvane_auth_status);
  table.add("refresh_profile", Kind::Async, refresh_profile);
  table.add("get_user_preferences", Kind::Async, get_user_preferences);
}

}  // namespace veltra
