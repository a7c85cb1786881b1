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

// Takes the record of an earlier version out of the settings. Its password goes to the store when
// `key` unmasks it; otherwise it is dropped and the user signs in again.
void migrate_legacy_credentials(ConfigFile& config, CredentialStore& store,
                                const std::optional<LegacyKey>& key);

}  // namespace veltra
