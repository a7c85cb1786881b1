#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/result.h"

namespace veltra {

// The masked password that earlier versions kept in the settings file.
struct LegacyEncryptedCredentials {
  std::string username;
  std::string encrypted_password;
  std::string salt;

  bool operator==(const LegacyEncryptedCredentials&) const = default;
};

struct AppConfig {
  std::vector<std::string> scan_paths;
  std::optional<std::string> saved_username;
  std::optional<LegacyEncryptedCredentials> saved_credentials;
  std::vector<std::string> preferred_topographers;  // Empty means all of them.

  bool operator==(const AppConfig&) const = default;
};

AppConfig default_config(const std::optional<fs::path>& home);

// config.json in the data folder, read afresh by every operation and replaced whole. Any thread.
class ConfigFile {
 public:
  ConfigFile(const fs::path& data_dir, AppConfig defaults);

  // The defaults when the file is missing or damaged.
  AppConfig load_config() const;

  // Loads, changes and saves as one step, so that two changes never lose one another.
  Result<> update(const std::function<void(AppConfig&)>& change);

  Result<> save_scan_paths(std::vector<std::string> paths);
  std::vector<std::string> load_topographer_preferences() const;
  Result<> save_topographer_preferences(std::vector<std::string> ids);

 private:
  Result<> save_config(const AppConfig& config) const;

  const fs::path file_;
  const AppConfig defaults_;
  std::mutex update_mutex_;
};

}  // namespace veltra
