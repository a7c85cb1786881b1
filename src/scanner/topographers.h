#pragma once

#include <span>
#include <string_view>

namespace veltra {

// An instrument whose exports the scanner knows.
struct Topographer {
  std::string_view id;
  std::string_view name;           // On an exam's card.
  std::string_view settings_name;  // Empty when the settings do not offer it on its own.
  std::string_view icon;
  std::string_view platform_code;  // Empty when the platform cannot read its exports.

  // Whether the workstation converts the export itself instead of uploading it.
  constexpr bool is_local_only() const { return platform_code.empty(); }
};

// In the order of the settings.
std::span<const Topographer> topographers();

// Null unless `id` is exactly one of theirs.
const Topographer* find_topographer(std::string_view id);

}  // namespace veltra
