#pragma once

#include <array>
#include <optional>
#include <string>

#include "config/config_file.h"
#include "host/host.h"

// The remembered sign-in: the user name in the settings file, the password in the system's store.
namespace veltra {

struct Credentials {
  std::string username;
  std::string password;

  bool operator==(const Credentials&) const = default;
};

std::optional<Credentials> load_saved_credentials(const ConfigFile& config, CredentialStore& store);

// The settings change only once the store has taken the password.
Result<> save_credentials(ConfigFile& config, CredentialStore& store, const Credentials& credentials);

Result<> clear_saved_credentials(ConfigFile& config, CredentialStore& store);

using LegacyKey = std::array<unsigned char, 32>;

// The key that masked an earlier version's password: a digest of the account's user name and home
// folder, each replaced by a fixed word when unknown.
LegacyKey legacy_key(const std::optional<std::string>& user, const std::optional<std::string>& home);

// That key for the account the program runs in, from USER (else USERNAME) and HOME (else USERPROFILE).
LegacyKey legacy_key_of_this_account();

// Moves the password that an earlier version kept in the settings file into the store, once at start.
// The record always leaves the settings; when `key` does not unmask it, the password is dropped and the
// user signs in again.
void migrate_legacy_credentials(ConfigFile& config, CredentialStore& store,
                                const std::optional<LegacyKey>& key);

}  // namespace veltra
