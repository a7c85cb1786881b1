#include "config/saved_credentials.h"

#include <algorithm>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/environment.h"
#include "base/log.h"
#include "base/text.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::config"};

std::optional<std::string> unmask(const LegacyEncryptedCredentials& record, const LegacyKey& key) {
  auto bytes = from_hex(record.encrypted_password);
  if (!bytes || record.salt.empty()) return std::nullopt;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    (*bytes)[i] = static_cast<char>((*bytes)[i] ^ key[i % key.size()] ^ record.salt[i % record.salt.size()]);
  }
  return is_valid_utf8(*bytes) ? bytes : std::nullopt;
}

std::optional<std::string> first_set(const char* name, const char* otherwise) {
  if (auto value = environment_text(name)) return value;
  return environment_text(otherwise);
}

}  // namespace

LegacyKey legacy_key(const std::optional<std::string>& user, const std::optional<std::string>& home) {
  Digest digest(Digest::Kind::Sha256);
  digest.update(user.value_or("utilisateur"));
  digest.update(std::string_view("\0", 1));
  digest.update(home.value_or("dossier"));
  const std::string bytes = digest.finish();
  LegacyKey key;
  std::copy_n(bytes.begin(), key.size(), key.begin());
  return key;
}

LegacyKey legacy_key_of_this_account() {
  return legacy_key(first_set("USER", "USERNAME"), first_set("HOME", "USERPROFILE"));
}

std::optional<Credentials> load_saved_credentials(const ConfigFile& config, CredentialStore& store) {
  const auto username = config.load_config().saved_username;
  const auto password = username ? store.read(*username) : std::nullopt;
  if (!password) return std::nullopt;
  return Credentials{*username, *password};
}

Result<> save_credentials(ConfigFile& config, CredentialStore& store, const Credentials& credentials) {
  if (const auto opened = store.open(); !opened) return fail("Erreur keychain: {}", opened.error());
  if (const auto written = store.write(credentials.username, credentials.password); !written) {
    return fail("Erreur stockage keychain: {}", written.error());
  }
  return config.update([&](AppConfig& settings) {
    settings.saved_username = credentials.username;
    settings.saved_credentials.reset();
  });
}

Result<> clear_saved_credentials(ConfigFile& config, CredentialStore& store) {
  if (const auto username = config.load_config().saved_username) store.remove(*username);
  return config.update([](AppConfig& settings) { settings.saved_username.reset(); });
}

void migrate_legacy_credentials(ConfigFile& config, CredentialStore& store,
                                const std::optional<LegacyKey>& key) {
  const auto record = config.load_config().saved_credentials;
  if (!record) return;

  const auto password = key ? unmask(*record, *key) : std::nullopt;
  if (password && save_credentials(config, store, {record->username, *password})) {
    kLog.info("Credentials migres vers le keychain OS");
    return;
  }
  std::ignore = config.update([](AppConfig& settings) { settings.saved_credentials.reset(); });
}

}  // namespace veltra
