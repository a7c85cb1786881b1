#include "config/journal.h"

#include <fstream>
#include <iostream>

#include "base/environment.h"
#include "base/log.h"
#include "base/version.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib"};

}  // namespace

fs::path journal_path(const fs::path& data_dir) {
  return data_dir / "journal.log";
}

std::shared_ptr<std::ostream> open_for_appending(const fs::path& file) {
  auto stream = std::make_shared<std::ofstream>(file, std::ios::binary | std::ios::app);
  return stream->is_open() ? stream : nullptr;
}

std::shared_ptr<std::ostream> open_journal(const fs::path& data_dir, AppendOpener open) {
  constexpr std::uintmax_t kMaxBytes = 5 * 1024 * 1024;
  if (!create_folders(data_dir)) return nullptr;

  const fs::path journal = journal_path(data_dir);
  std::error_code error;
  if (fs::file_size(journal, error) > kMaxBytes && !error)
    fs::rename(journal, data_dir / "journal.old.log", error);

  return open(journal);
}

void start_log(const fs::path& data_dir, std::ostream& console, AppendOpener open) {
  install_log(LogFilter(environment_text("VELTRA_LOG").value_or("")),
              {.journal = open_journal(data_dir, open),
               .console = &console,
               .console_colours = environment_text("NO_COLOR").value_or("").empty()});
  kLog.info("Demarrage du logiciel", {{"version", program_version()}, {"os", os_family()}});
}

int stop_start_up(std::string_view reason) {
  std::cerr << reason << std::endl;
  kLog.error(reason);
  return 101;
}

}  // namespace veltra
