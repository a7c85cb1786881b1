/*
 * Makes a text by which a change in a list of files shows.
 */
#include "scanner/stamp.h"

#include <fmt/core.h>

namespace veltra {

std::string files_stamp(std::span<const fs::path> files) {
  std::string stamp;
  for (const fs::path& file : files) {
    std::error_code size_error, time_error;
    const std::uintmax_t size = fs::file_size(file, size_error);
    const auto written = fs::last_write_time(file, time_error).time_since_epoch();
    if (!stamp.empty()) stamp += ';';
    // Either error alone gives "-", which keeps the file's place in the text.
    stamp += size_error || time_error ? "-" : fmt::format("{}:{}", size, written.count());
  }
  return stamp;
}

}  // namespace veltra
