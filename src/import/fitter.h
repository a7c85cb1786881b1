#pragma once

#include "platform/auth.h"

namespace veltra {

// The fitter that a command sends for: the session as it stood when the command began. Each step asks
// for its token anew, refreshed when long uploads let it go stale, and gets none once another user holds
// the session or nobody does, so that the rest of a file begun for one fitter never goes out under
// another's token, nor after a sign-out.
class Fitter {
 public:
  explicit Fitter(Auth& auth) : auth_(auth), session_(auth.session()) {}

  const AuthSession& session() const { return session_; }

  // Fails as signed out unless the fitter still holds the session.
  Result<Api> api() const {
    ASSIGN_OR_RETURN(SignedIn user, auth_.signed_in_as(session_.user_key()));
    return std::move(user.api);
  }

 private:
  Auth& auth_;
  AuthSession session_;
};

}  // namespace veltra
