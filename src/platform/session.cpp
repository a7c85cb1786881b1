/*
 * Answers questions about a signed-in session and combines profiles from different moments.
 * `merge_profile` carries what an earlier session knew into a fresh one, while `complete_profile`
 * and `update_profile` bring a stored profile up to date with one just read.
 */
#include "platform/session.h"

#include "base/text.h"

namespace veltra {

bool UserProfile::is_user(const std::optional<std::string>& link) const {
  // Two missing links are not a match.
  return link && user_href && equals_ignoring_ascii_case(*link, *user_href);
}

std::optional<std::string> AuthSession::cached_access_token(Instant now) const {
  // With `expires_at` at 1000, the token is given at 999 and no longer at 1000.
  return unix_seconds(now) < expires_at ? access_token : std::nullopt;
}

std::string AuthSession::account_key() const {
  if (!profile.account_numbers.empty()) return profile.account_numbers.front();
  // The prefix keeps a user name from passing for an account number. Without either, the key is
  // empty.
  if (username && profile.has_maker_role()) return "tavrelis:" + user_key();
  return "";
}

std::string AuthSession::user_key() const {
  return username ? to_lower(*username) : "";
}

void merge_profile(AuthSession& fresh, const AuthSession& previous) {
  // Only two known and different names stop the merge; if one is missing, the sessions count as
  // the same user's.
  if (fresh.username && previous.username &&
      !equals_ignoring_ascii_case(*fresh.username, *previous.username)) {
    return;
  }
  UserProfile& profile = fresh.profile;
  const UserProfile& known = previous.profile;
  fill_missing(profile.role, known.role);
  // The role is filled before this return, so it is carried over even when the fresh profile has
  // its own accounts.
  if (!profile.account_numbers.empty() || known.account_numbers.empty()) return;

  profile.account_numbers = known.account_numbers;
  profile.accounts = known.accounts;
  fill_missing(profile.user_href, known.user_href);
  fill_missing(profile.first_name, known.first_name);
  fill_missing(profile.last_name, known.last_name);
  fill_missing(profile.display_name, known.display_name);
  fill_missing(profile.locale, known.locale);
}

void complete_profile(UserProfile& stored, const UserProfile& read) {
  // These four are replaced even by nothing: a profile read without a locale clears the stored
  // one. The names below are only filled in where missing.
  stored.account_numbers = read.account_numbers;
  stored.accounts = read.accounts;
  stored.locale = read.locale;
  stored.role = read.role;
  fill_missing(stored.first_name, read.first_name);
  fill_missing(stored.last_name, read.last_name);
  fill_missing(stored.display_name, read.display_name);
}

void update_profile(UserProfile& stored, const UserProfile& read) {
  complete_profile(stored, read);
  // Here a name that was read wins over the stored one, but an absent one does not erase it.
  if (read.first_name) stored.first_name = read.first_name;
  if (read.last_name) stored.last_name = read.last_name;
  if (read.display_name) stored.display_name = read.display_name;
}

}  // namespace veltra
