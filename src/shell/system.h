#pragma once

#include "base/files.h"

// The few things that differ between systems, with one source file for each.
namespace veltra::shell {

// Before Qt starts.
void prepare_web_engine();

// Opens the file browser on an absolute path, never through a command shell. Window thread.
bool show_in_file_browser(const fs::path& file);

}  // namespace veltra::shell
