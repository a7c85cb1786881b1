#pragma once

#include <optional>
#include <string_view>

#include "base/files.h"

namespace veltra {

// HOME, else USERPROFILE.
std::optional<fs::path> home_folder();

// The folder that holds all that the program writes for the user. Creates nothing.
fs::path config_dir(const std::optional<fs::path>& home, std::string_view name = "quillmere");

inline fs::path attachments_dir(const fs::path& data_dir) {
  return data_dir / "attachments";
}

}  // namespace veltra
