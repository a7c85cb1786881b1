#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"

// What the program knows of the signed-in user. None of it is ever written to disk.
namespace veltra {

struct AccountInfo {
  std::string number;
  std::optional<std::string> name;
  std::optional<std::string> postal_code;
  std::optional<std::string> locality;
  std::optional<std::string> country;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> role;
};

struct UserProfile {
  std::vector<std::string> account_numbers;
  std::vector<AccountInfo> accounts;  // Those without a number too.
  std::optional<std::string> user_href;
  std::optional<std::string> first_name;
  std::optional<std::string> last_name;
  std::optional<std::string> display_name;
  std::optional<std::string> locale;
  std::optional<std::string> role;

  // Enough to write private notes.
  bool has_maker_role() const { return role == "tavrelis"; }

  // Works on every client's wearers, and has no account.
  bool is_maker_staff() const { return has_maker_role() && account_numbers.empty(); }

  // Whether this link of the platform is the user's own.
  bool is_user(const std::optional<std::string>& link) const;
};

// Empty at start, after a sign-out and after a refused refresh.
struct AuthSession {
  std::optional<std::string> access_token;
  std::optional<std::string> refresh_token;
  std::int64_t expires_at = 0;  // Unix seconds.
  std::optional<std::string> username;
  UserProfile profile;

  // The access token, while it may be used.
  std::optional<std::string> cached_access_token(Instant now) const;

  // The text under which this user's wearers and orders are cached. Empty when there is none.
  std::string account_key() const;

  // The user, whatever their account: colleagues of one account have different keys. Empty when nobody is
  // signed in.
  std::string user_key() const;
};

// When both are the same user's, fills in what a failed reading of the profile left out of `fresh`.
void merge_profile(AuthSession& fresh, const AuthSession& previous);

// Both take the accounts, the locale and the role of a profile that was read again. The first keeps the
// names that are known; the second takes those that were read.
void complete_profile(UserProfile& stored, const UserProfile& read);
void update_profile(UserProfile& stored, const UserProfile& read);

// Sets `value` unless it has one.
inline void fill_missing(std::optional<std::string>& value, const std::optional<std::string>& fallback) {
  if (!value) value = fallback;
}

}  // namespace veltra
