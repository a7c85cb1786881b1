#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltra {

// What the release manifest offers to this system.
struct Release {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;
  std::string signature;
};

// Nothing when the manifest's version is not above `running_version`, number by number.
Result<std::optional<Release>> read_manifest(std::string_view manifest, std::string_view running_version);

}  // namespace veltra
