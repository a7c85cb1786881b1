#include "config/config_file.h"

#include "base/json.h"

namespace veltra {
namespace {

std::optional<std::vector<std::string>> read_texts(JsonView list) {
  if (list.exists() && !list.is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const JsonView item : list.items()) {
    if (!item.text()) return std::nullopt;
    texts.push_back(*item.text());
  }
  return texts;
}

std::optional<LegacyEncryptedCredentials> read_legacy(JsonView record) {
  const auto username = record["username"].text();
  const auto password = record["encrypted_password"].text();
  const auto salt = record["salt"].text();
  if (!username || !password || !salt) return std::nullopt;
  return LegacyEncryptedCredentials{*username, *password, *salt};
}

// Nothing when any member has the wrong type.
std::optional<AppConfig> read_config(JsonView file) {
  const auto paths = read_texts(file["scan_paths"]);
  const auto topographers = read_texts(file["preferred_topographers"]);
  if (!file.is_object() || !paths || !topographers) return std::nullopt;

  AppConfig config{*paths, file["saved_username"].text(), read_legacy(file["saved_credentials"]),
                   *topographers};
  if (!config.saved_username && !file["saved_username"].is_null_or_absent()) return std::nullopt;
  if (!config.saved_credentials && !file["saved_credentials"].is_null_or_absent()) return std::nullopt;
  return config;
}

OrderedJson to_json(const AppConfig& config) {
  OrderedJson legacy;
  if (const auto& record = config.saved_credentials) {
    legacy = {{"username", record->username},
              {"encrypted_password", record->encrypted_password},
              {"salt", record->salt}};
  }
  return {{"scan_paths", config.scan_paths},
          {"saved_username", or_null(config.saved_username)},
          {"saved_credentials", legacy},
          {"preferred_topographers", config.preferred_topographers}};
}

}  // namespace

AppConfig default_config(const std::optional<fs::path>& home) {
  return {.scan_paths = {home ? to_utf8(*home / "Desktop") : "."}};
}

ConfigFile::ConfigFile(const fs::path& data_dir, AppConfig defaults)
    : file_(data_dir / "config.json"), defaults_(std::move(defaults)) {}

AppConfig ConfigFile::load_config() const {
  const auto document = parse_json(read_file(file_).value_or(""));
  return document ? read_config(*document).value_or(defaults_) : defaults_;
}

Result<> ConfigFile::update(const std::function<void(AppConfig&)>& change) {
  const std::lock_guard lock(update_mutex_);
  AppConfig config = load_config();
  change(config);
  return save_config(config);
}

Result<> ConfigFile::save_scan_paths(std::vector<std::string> paths) {
  return update([&](AppConfig& config) { config.scan_paths = std::move(paths); });
}

std::vector<std::string> ConfigFile::load_topographer_preferences() const {
  return load_config().preferred_topographers;
}

Result<> ConfigFile::save_topographer_preferences(std::vector<std::string> ids) {
  return update([&](AppConfig& config) { config.preferred_topographers = std::move(ids); });
}

Result<> ConfigFile::save_config(const AppConfig& config) const {
  if (const auto created = create_folders(file_.parent_path()); !created) {
    return fail("Erreur creation dossier config: {}", created.error());
  }
  if (const auto written = replace_file(file_, dump_json(to_json(config), 2)); !written) {
    return fail("Erreur ecriture config: {}", written.error());
  }
  return {};
}

}  // namespace veltra
