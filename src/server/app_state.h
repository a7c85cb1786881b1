#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/guarded.h"
#include "config/config_file.h"
#include "config/services.h"
#include "database/database.h"
#include "host/host.h"
#include "platform/auth.h"
#include "platform/known_records.h"
#include "platform/reach.h"

namespace veltra {

// All that the core takes from the world around it.
struct Surroundings {
  std::optional<fs::path> home;
  fs::path data_dir;
  Services services;
  Host host;
  Clock& clock = system_clock();
  bool watches_folders = true;  // False in the phone app.
};

// The one state that all commands share. Built at start and never replaced; each member that can
// change guards itself, so any thread may use it.
struct AppState {
  AppState(const Surroundings& surroundings, database::Database cache);

  const fs::path data_dir;
  const Services services;
  const Host host;
  Clock& clock;

  ConfigFile config;
  database::Database db;

  // The archive lies in the first watched folder, and is empty when there is none.
  Guarded<std::vector<fs::path>> scan_paths;
  Guarded<fs::path> archive_dir;

  // Announced to the pages as "platform-reach" {reachable, sessionRefused} each time it turns over.
  PlatformReach reach;
  HttpClient http;
  Auth auth{http, services, clock, [this] { reach.note_session_ended(); }};
  KnownRecords file_records;

  // Held for a whole synchronisation of notes, whatever the file, requests included.
  std::mutex notes_sync_lock;
};

// Loads the watched folders and opens the cache. Fails only when the cache cannot be opened.
Result<std::unique_ptr<AppState>> init_app_state(const Surroundings& surroundings);

// Those that name a folder, in their order.
std::vector<fs::path> keep_existing_dirs(const std::vector<std::string>& paths);

// The archive of these watched folders, which is created. Empty when there is no folder.
fs::path ensure_archive_dir(const std::vector<fs::path>& watched);

}  // namespace veltra
