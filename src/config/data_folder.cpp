#include "config/data_folder.h"

#include "base/environment.h"

namespace veltra {

std::optional<fs::path> home_folder() {
  for (const char* name : {"HOME", "USERPROFILE"}) {
    if (const auto value = environment_text(name)) return to_path(*value);
  }
  return std::nullopt;
}

fs::path config_dir(const std::optional<fs::path>& home, std::string_view name) {
  return home.value_or(".") / "AppData" / "Roaming" / name;
}

}  // namespace veltra
