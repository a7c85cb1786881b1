#pragma once

#include <mutex>
#include <optional>

#include "server/app_state.h"
#include "update/release.h"

namespace veltra {

// Takes the program to a newer release in three steps, each of which needs the one before. Any thread;
// the steps run one at a time.
class Updater {
 public:
  explicit Updater(AppState& state) : state_(state) {}

  // The release on offer, if any. A build without an update host or a key is offered none.
  Result<std::optional<Release>> check();

  // Fetches the package and verifies its signature, with "update-download" events on the way. A failure
  // leaves no file.
  Result<> download();

  // Hands the verified package to the system. The program is then to be restarted.
  Result<> install();

 private:
  Result<> fetch_and_verify(const Release& release, const fs::path& package);
  fs::path download_dir() const { return state_.data_dir / "update"; }
  void discard_download();

  AppState& state_;
  std::mutex mutex_;
  std::optional<Release> offered_;
  std::optional<fs::path> verified_package_;
};

}  // namespace veltra
