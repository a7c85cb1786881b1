#include "platform/auth.h"

#include "base/log.h"
#include "base/text.h"
#include "platform/profile.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::auth"};
constexpr const char* kSignedOut = "Non connecté";

bool same_user(const std::optional<std::string>& one, const std::optional<std::string>& other) {
  return one && other && equals_ignoring_ascii_case(*one, *other);
}

}  // namespace

Result<std::string> Auth::get_valid_token() {
  if (auto token = cached_access_token()) return *std::move(token);

  const std::lock_guard refreshing(refresh_lock_);
  // Whoever held the lock may have refreshed.
  const AuthSession stored = session();
  if (auto token = stored.cached_access_token(clock_.now())) return *std::move(token);
  if (!stored.refresh_token) return fail(kSignedOut);
  return refresh(*stored.refresh_token, stored.username);
}

Result<Api> Auth::api() {
  ASSIGN_OR_RETURN(std::string token, get_valid_token());
  return api_with(std::move(token));
}

std::expected<void, TokenError> Auth::password_login(const std::string& username,
                                                     const std::string& password) {
  ASSIGN_OR_RETURN(const KeycloakTokenResponse tokens,
                   request_token(http_, services_.auth_base, password_grant(username, password)));
  AuthSession fresh = session_from(tokens);
  fresh.username = username;
  session_.with([&](AuthSession& stored) {
    merge_profile(fresh, stored);
    stored = std::move(fresh);
  });
  return {};
}

Result<> Auth::reload_profile(const Api& api, const ApplyProfile& apply) {
  ASSIGN_OR_RETURN(const UserProfile read, fetch_me(api));
  session_.with([&](AuthSession& stored) {
    if (stored.access_token == api.token()) apply(stored.profile, read);
  });
  return {};
}

std::optional<std::string> Auth::cached_access_token() {
  const Instant now = clock_.now();
  return session_.with([&](const AuthSession& stored) { return stored.cached_access_token(now); });
}

AuthSession Auth::session_from(const KeycloakTokenResponse& tokens) const {
  return {.access_token = tokens.access_token,
          .refresh_token = tokens.refresh_token,
          .expires_at = tokens.expires_at(unix_seconds(clock_.now())),
          .profile = load_profile(api_with(tokens.access_token))};
}

Result<std::string> Auth::refresh(const std::string& refresh_token, const std::optional<std::string>& user) {
  const TokenResult tokens = request_token(http_, services_.auth_base, refresh_grant(refresh_token));
  if (!tokens && tokens.error().is_refusal()) {
    session_.with([&](AuthSession& stored) {
      if (stored.refresh_token == refresh_token) stored = {};
    });
    return fail("Session expirée, veuillez vous reconnecter");
  }
  if (!tokens) {
    kLog.warn("Refresh du token impossible, session conservee", {{"error", tokens.error().technical_text()}});
    return fail(tokens.error().login_error_message());
  }

  AuthSession fresh = session_from(*tokens);
  std::optional<std::string> token = session_.with([&](AuthSession& stored) -> std::optional<std::string> {
    // Signed in again meanwhile: the caller may go on with the new token, unless another fitter holds it.
    if (stored.refresh_token != refresh_token) {
      if (!same_user(stored.username, user)) return std::nullopt;
      return stored.cached_access_token(clock_.now());
    }
    fresh.username = stored.username;
    merge_profile(fresh, stored);
    stored = std::move(fresh);
    return stored.access_token;
  });
  if (!token) return fail(kSignedOut);
  return *std::move(token);
}

}  // namespace veltra
