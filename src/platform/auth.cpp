/*
 * Hands out access tokens and replaces the stored session on a sign-in, a refresh or a refusal.
 * Callers go through valid_session, which returns the stored session while its token is good and
 * otherwise lets one thread at a time refresh it. Requests are made outside the session's lock, so
 * their results are matched against the session again, by its token, before a refresh or a
 * reloaded profile is applied.
 */
#include "platform/auth.h"

#include "base/log.h"
#include "base/text.h"
#include "platform/profile.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::auth"};
constexpr const char* kSignedOut = "Non connecté";

// Two absent names are not the same user.
bool same_user(const std::optional<std::string>& one, const std::optional<std::string>& other) {
  return one && other && equals_ignoring_ascii_case(*one, *other);
}

}  // namespace

Result<AuthSession> Auth::valid_session() {
  // The usual case, which does not wait for a refresh that is under way.
  if (auto stored = session_with_token()) return *std::move(stored);

  const std::lock_guard refreshing(refresh_lock_);
  // Whoever held the lock may have refreshed.
  AuthSession stored = session();
  if (stored.cached_access_token(clock_.now())) return stored;
  if (!stored.refresh_token) return fail(kSignedOut);
  return refresh(*stored.refresh_token, stored.username);
}

Result<std::string> Auth::get_valid_token() {
  ASSIGN_OR_RETURN(AuthSession stored, valid_session());
  // There is a token to dereference: valid_session returns a session only once it has seen one in
  // it.
  return *std::move(stored.access_token);
}

Result<Api> Auth::api() {
  ASSIGN_OR_RETURN(std::string token, get_valid_token());
  return api_with(std::move(token));
}

Result<SignedIn> Auth::signed_in() {
  ASSIGN_OR_RETURN(AuthSession stored, valid_session());
  // Takes a copy of the token, as the session is moved from on the next line.
  Api api = api_with(*stored.access_token);
  return SignedIn{std::move(api), std::move(stored)};
}

Result<SignedIn> Auth::signed_in_as(std::string_view user_key) {
  ASSIGN_OR_RETURN(SignedIn user, signed_in());
  if (user.session.user_key() != user_key) return fail(kSignedOut);
  return user;
}

std::expected<void, TokenError> Auth::password_login(const std::string& username,
                                                     const std::string& password) {
  ASSIGN_OR_RETURN(const KeycloakTokenResponse tokens,
                   request_token(http_, services_.auth_base, password_grant(username, password)));
  AuthSession fresh = session_from(tokens);
  fresh.username = username;
  session_.with([&](AuthSession& stored) {
    // The merge needs the old session, so it comes before the assignment that replaces it.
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

std::optional<AuthSession> Auth::session_with_token() {
  const Instant now = clock_.now();
  return session_.with([&](const AuthSession& stored) -> std::optional<AuthSession> {
    if (!stored.cached_access_token(now)) return std::nullopt;
    return stored;
  });
}

// Loads the profile through the new token, so it must be called without the session's lock. The
// expiry is worked out first, as initialisers run in order, and a slow profile does not push it
// back.
AuthSession Auth::session_from(const KeycloakTokenResponse& tokens) const {
  return {.access_token = tokens.access_token,
          .refresh_token = tokens.refresh_token,
          .expires_at = tokens.expires_at(unix_seconds(clock_.now())),
          .profile = load_profile(api_with(tokens.access_token))};
}

Result<AuthSession> Auth::refresh(const std::string& refresh_token, const std::optional<std::string>& user) {
  const TokenResult tokens = request_token(http_, services_.auth_base, refresh_grant(refresh_token));
  if (!tokens && tokens.error().is_refusal()) {
    const bool ended = session_.with([&](AuthSession& stored) {
      // A sign-in during the request has put another refresh token here, and that session must
      // outlive the refusal of the old one.
      if (stored.refresh_token != refresh_token) return false;
      stored = {};
      return true;
    });
    // Called after the session's lock is released, but with refresh_lock_ still held by
    // valid_session: a callback that asked for a token could wait on its own thread.
    if (ended && on_refused_) on_refused_();
    return fail(std::string(kSessionRefused));
  }
  if (!tokens) {
    kLog.warn("Refresh du token impossible, session conservee", {{"error", tokens.error().technical_text()}});
    return fail(tokens.error().login_error_message());
  }

  AuthSession fresh = session_from(*tokens);
  std::optional<AuthSession> held = session_.with([&](AuthSession& stored) -> std::optional<AuthSession> {
    // Signed in again meanwhile: the caller may go on with the new token, unless another fitter holds it.
    if (stored.refresh_token != refresh_token) {
      // After a sign-out there is no name left to match, so the caller is told that nobody is
      // signed in.
      if (!same_user(stored.username, user) || !stored.cached_access_token(clock_.now())) return std::nullopt;
      return stored;
    }
    // The token answer sets no name, so it is carried over from the session being replaced.
    fresh.username = stored.username;
    merge_profile(fresh, stored);
    stored = std::move(fresh);
    return stored;
  });
  if (!held || !held->access_token) return fail(kSignedOut);
  return *std::move(held);
}

}  // namespace veltra
