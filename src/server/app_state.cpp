/*
 * Builds the state that the commands share. init_app_state reads the configured folders, settles
 * the archive and opens the cache, and only then constructs AppState and sets its guarded folders.
 * From then on each HTTP result is noted in `reach`, whose news goes to the pages as an event.
 */
#include "server/app_state.h"

#include "base/log.h"
#include "database/wearers.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::server"};

struct WatchedFolders {
  std::vector<fs::path> folders;
  fs::path archive;
};

// The desktop stands in only when the configuration names no folder, and "." when the host knows
// no desktop. Configured folders that are all gone give an empty list, and so no archive.
WatchedFolders load_watched_folders(const ConfigFile& config, const Host& host) {
  const std::vector<std::string> configured = config.load_config().scan_paths;
  const std::vector<fs::path> folders =
      configured.empty() ? std::vector{host.desktop_folder.value_or(".")} : keep_existing_dirs(configured);
  const fs::path archive = ensure_archive_dir(folders);
  kLog.info("Dossiers de scan charges", {{"count", folders.size()}});
  return {folders, archive};
}

Result<database::Database> open_cache(const fs::path& data_dir) {
  ASSIGN_OR_RETURN(database::Database cache, database::open(data_dir));
  const std::int64_t count = database::count_wearers(cache);
  if (count > 0) kLog.info("Porteurs en cache local", {{"count", count}});
  return cache;
}

}  // namespace

// Members are built in the order of the header, not of this list: `config` reads data_dir and
// `reach` reads services, so those must stay declared first. The callbacks hold `this`, so the
// object must stay at one address.
AppState::AppState(const Surroundings& surroundings, database::Database cache)
    : data_dir(surroundings.data_dir),
      services(surroundings.services),
      host(surroundings.host),
      clock(surroundings.clock),
      config(data_dir, default_config(surroundings.home)),
      db(std::move(cache)),
      reach(services.api_base, services.auth_base, [this](PlatformReach::State news) {
        host.events.send("platform-reach", dump_json(Json{{"reachable", news.reachable},
                                                          {"sessionRefused", news.session_refused}}));
      }) {
  http.observe([this](const HttpRequest& request, const HttpResult& result) { reach.note(request, result); });
}

Result<std::unique_ptr<AppState>> init_app_state(const Surroundings& surroundings) {
  // A reader of its own, because the folders are needed before the state and its `config` exist.
  ConfigFile config(surroundings.data_dir, default_config(surroundings.home));
  const WatchedFolders watched =
      surroundings.watches_folders ? load_watched_folders(config, surroundings.host) : WatchedFolders{};
  // A failure returns here, before any state is built, though the archive folder may already have
  // been created.
  ASSIGN_OR_RETURN(database::Database cache, open_cache(surroundings.data_dir));

  auto state = std::make_unique<AppState>(surroundings, std::move(cache));
  state->scan_paths.set(watched.folders);
  state->archive_dir.set(watched.archive);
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
  // A failure is only logged and the path is still returned, so the start goes on with an archive
  // folder that may not exist.
  if (const auto created = create_folders(archive); !created) {
    kLog.warn("Creation du dossier d'archive impossible", {{"error", created.error()}});
  }
  return archive;
}

}  // namespace veltra
