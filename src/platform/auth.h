#pragma once

#include <functional>
#include <mutex>

#include "base/guarded.h"
#include "config/services.h"
#include "platform/api.h"
#include "platform/session.h"
#include "platform/tokens.h"

namespace veltra {

// What the fitter is told when the platform no longer takes the session: its refresh, or its token.
inline constexpr std::string_view kSessionRefused = "Session expirée, veuillez vous reconnecter";

// The platform with a token that is good for now, and the copy of the session that holds that token: what
// a command reads of the user (their link, the key of their account) is then the bearer's.
struct SignedIn {
  Api api;
  AuthSession session;
};

// The sign-in: owns the session and keeps its access token fresh. Any thread.
//
// The session's lock is never held across a request, so the user may sign in or out at any time. What
// comes back from a request is applied only to the session that it was made for.
class Auth {
 public:
  // `on_refused` is called, on the thread of the refresh, each time the identity server refuses the
  // session's refresh token and the session is emptied for it. It must not make a request.
  Auth(HttpClient& http, const Services& services, Clock& clock, std::function<void()> on_refused = {})
      : http_(http), services_(services), clock_(clock), on_refused_(std::move(on_refused)) {}

  // A copy of the session as it is now.
  AuthSession session() const { return session_.get(); }

  // Stays the same while the token is stale. Empty when nobody is signed in.
  std::string current_account_key() const { return session().account_key(); }

  // An access token that is good for now, refreshed first when need be: callers that arrive together
  // share one refresh. The failure's text is for the user.
  Result<std::string> get_valid_token();

  // The platform, with such a token.
  Result<Api> api();

  // The platform and the session of one sign-in. Of use to a command that reads the session too.
  Result<SignedIn> signed_in();

  // The same for a command that began for the user `user_key`: fails as signed out once another user
  // holds the session, so that the rest of its work never goes out under their token.
  Result<SignedIn> signed_in_as(std::string_view user_key);

  // The platform, with a token taken from a copy of the session.
  Api api_with(std::string token) const { return {http_, clock_, services_.api_base, std::move(token)}; }

  // Replaces the session, unless the grant fails. A profile that cannot be read is no failure.
  std::expected<void, TokenError> password_login(const std::string& username, const std::string& password);

  void sign_out() { session_.set({}); }

  // Reads the profile again and has `apply` take what it wants of it into the stored one. Nothing is
  // applied when the session no longer has the token of `api`.
  using ApplyProfile = std::function<void(UserProfile& stored, const UserProfile& read)>;
  Result<> reload_profile(const Api& api, const ApplyProfile& apply);

 private:
  // A copy of the session whose access token is good for now, refreshed first when need be.
  Result<AuthSession> valid_session();
  std::optional<AuthSession> session_with_token();
  AuthSession session_from(const KeycloakTokenResponse& tokens) const;
  // `user` is the one whose refresh token it is.
  Result<AuthSession> refresh(const std::string& refresh_token, const std::optional<std::string>& user);

  HttpClient& http_;
  const Services& services_;
  Clock& clock_;
  const std::function<void()> on_refused_;

  std::mutex refresh_lock_;  // The right to refresh. Taken before the session's lock.
  Guarded<AuthSession> session_;
};

}  // namespace veltra
