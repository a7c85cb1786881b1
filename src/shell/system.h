#pragma once

#include <memory>
#include <ostream>

#include "base/files.h"

class QUrl;

// The few things that differ between systems, with one source file for each.
namespace veltra::shell {

// Before Qt starts.
void prepare_process();

// The journal's file, opened for appending so that other programs may read, copy or delete it meanwhile.
std::shared_ptr<std::ostream> open_shared_for_appending(const fs::path& file);

// Hands a file or a link to the system's default application. False when none took it. Window thread.
bool open_with_system(const QUrl& target);

// Opens the file browser on an absolute path, never through a command shell. Window thread.
bool show_in_file_browser(const fs::path& file);

enum class Installation {
  Done,
  Running,  // An installer goes on after this process has ended, and starts the new program itself.
};

// Installs a verified package in place of the executable `program`. Any thread.
Result<Installation> install_package(const fs::path& package, const fs::path& program);

}  // namespace veltra::shell
