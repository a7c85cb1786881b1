#include "server/app_state.h"

#include "base/log.h"
#include "config/saved_credentials.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::server"};

void load_watched_folders(AppState& state) {
  const std::vector<std::string> configured = state.config.load_config().scan_paths;
  const std::vector<fs::path> folders = configured.empty()
                                            ? std::vector{state.host.desktop_folder.value_or(".")}
                                            : keep_existing_dirs(configured);
  state.archive_dir.set(ensure_archive_dir(folders));
  state.scan_paths.set(folders);
  kLog.info("Dossiers de scan charges", {{"count", folders.size()}});
}

}  // namespace

AppState::AppState(const Surroundings& surroundings)
    : data_dir(surroundings.data_dir),
      services(surroundings.services),
      host(surroundings.host),
      clock(surroundings.clock),
      config(data_dir, default_config(surroundings.home)) {}

Result<std::unique_ptr<AppState>> init_app_state(const Surroundings& surroundings) {
  auto state = std::make_unique<AppState>(surroundings);
  // How earlier versions derived their key is not known, so their records are dropped.
  migrate_legacy_credentials(state->config, state->host.credentials, std::nullopt);
  if (surroundings.watches_folders) load_watched_folders(*state);
  return state;
}

std::vector<fs::path> keep_existing_dirs(const std::vector<std::string>& paths) {
  std::vector<fs::path> folders;
  for (const std::string& path : paths) {
    if (is_folder(to_path(path))) folders.push_back(to_path(path));
  }
  return folders;
}

fs::path ensure_archive_dir(const std::vector<fs::path>& watched) {
  if (watched.empty() || watched.front().empty()) return {};
  fs::path archive = watched.front() / "Topographies_Importees";
  if (const auto created = create_folders(archive); !created) {
    kLog.warn("Creation du dossier d'archive impossible", {{"error", created.error()}});
  }
  return archive;
}

}  // namespace veltra
