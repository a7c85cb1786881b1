#pragma once

#include <memory>
#include <ostream>
#include <string_view>

#include "base/files.h"

namespace veltra {

fs::path journal_path(const fs::path& data_dir);

// Opens a file for appending, and creates it when missing. Null when it cannot be opened.
using AppendOpener = std::shared_ptr<std::ostream> (*)(const fs::path& file);
std::shared_ptr<std::ostream> open_for_appending(const fs::path& file);

// Opens the journal with `open`, after moving aside one that has outgrown 5 MiB. Null when it cannot
// be opened.
std::shared_ptr<std::ostream> open_journal(const fs::path& data_dir, AppendOpener open = open_for_appending);

// Installs the log on the journal and on `console`, filtered by VELTRA_LOG, and writes the first line.
void start_log(const fs::path& data_dir, std::ostream& console, AppendOpener open = open_for_appending);

// Reports why the program cannot start, and gives the exit status that says so.
int stop_start_up(std::string_view reason);

}  // namespace veltra
