#pragma once

#include "platform/api.h"
#include "platform/session.h"

namespace veltra {

// What the platform tells of the token's bearer. The failure's text is technical.
Result<UserProfile> fetch_me(const Api& api);

// The same, but a failure is logged and gives the empty profile.
UserProfile load_profile(const Api& api);

// The user's preferences, as the platform lists them. The profile is read when `user_href` is not known.
Result<Json> fetch_preferences(const Api& api, std::optional<std::string> user_href);

}  // namespace veltra
