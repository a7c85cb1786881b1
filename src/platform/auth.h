#pragma once

#include <functional>
#include <mutex>

#include "base/guarded.h"
#include "config/services.h"
#include "platform/api.h"
#include "platform/session.h"
#include "platform/tokens.h"

namespace veltra {

// The sign-in: owns the session and keeps its access token fresh. Any thread.
//
// The session's lock is never held across a request, so the user may sign in or out at any time. What
// comes back from a request is applied only to the session that it was made for.
class Auth {
 public:
  Auth(HttpClient& http, const Services& services, Clock& clock)
      : http_(http), services_(services), clock_(clock) {}

  // A copy of the session as it is now.
  AuthSession session() const { return session_.get(); }

  // Stays the same while the token is stale. Empty when nobody is signed in.
  std::string current_account_key() const { return session().account_key(); }

  // An access token that is good for now, refreshed first when need be: callers that arrive together
  // share one refresh. The failure's text is for the user.
  Result<std::string> get_valid_token();

  // The platform, with such a token.
  Result<Api> api();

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
  std::optional<std::string> cached_access_token();
  AuthSession session_from(const KeycloakTokenResponse& tokens) const;
  // `user` is the one whose refresh token it is.
  Result<std::string> refresh(const std::string& refresh_token, const std::optional<std::string>& user);

  HttpClient& http_;
  const Services& services_;
  Clock& clock_;

  std::mutex refresh_lock_;  // The right to refresh. Taken before the session's lock.
  Guarded<AuthSession> session_;
};

}  // namespace veltra
