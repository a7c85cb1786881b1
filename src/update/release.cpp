/*
 * Reads the update manifest and decides whether it offers this system something newer. The version
 * is judged first: an unreadable one is an error, and one that is not newer ends the reading
 * before the packages are looked at. Only a newer version needs a package with both an address and
 * a signature for this system.
 */
#include "update/release.h"

#include <algorithm>
#include <array>

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/version.h"

namespace veltra {
namespace {

using Version = std::array<std::uint64_t, 3>;

constexpr std::size_t kMaxVersionBytes = 64;

bool is_label_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
         c == '+';
}

// "1.2.3", after an optional "v" and before an optional "-rc.1" or "+build.5" of letters, digits, '.'
// and '-': the pages show it as it is.
std::optional<Version> parse_version(std::string_view text) {
  if (text.size() > kMaxVersionBytes) return std::nullopt;
  if (text.starts_with('v')) text.remove_prefix(1);
  // Without a label the search gives npos, and substr would throw on it; the minimum turns that
  // into an empty label.
  const std::size_t label = std::min(text.find_first_of("-+"), text.size());
  if (!std::ranges::all_of(text.substr(label), is_label_character)) return std::nullopt;
  const auto parts = split(text.substr(0, label), '.');
  Version version{};
  if (parts.size() != version.size()) return std::nullopt;
  for (std::size_t i = 0; i < version.size(); ++i) {
    const auto number = parse_number<std::uint64_t>(parts[i]);
    if (!number) return std::nullopt;
    version[i] = *number;
  }
  return version;
}

}  // namespace

Result<std::optional<Release>> read_manifest(std::string_view manifest, std::string_view running_version) {
  const Json document = parse_json(manifest).value_or(Json());
  const JsonView root(document);
  const std::string version = root["version"].text_or("");
  const auto offered = parse_version(version);
  if (!offered) return fail("Manifeste de mise à jour illisible");
  // Numbers compare from left to right and labels do not count: 0.3.10 is above 0.3.4, while
  // 0.3.4-rc1 equals it. An unreadable running version is an empty optional, which sorts below
  // every offer.
  if (offered <= parse_version(running_version)) return std::nullopt;

  const JsonView package = root["platforms"][fmt::format("{}-x86_64", os_family())];
  const auto url = package["url"].text();
  const auto signature = package["signature"].text();
  if (!url || !signature) return fail("Aucun paquet signé pour ce système");
  return Release{version.substr(version.starts_with('v') ? 1 : 0), root["notes"].text(),
                 root["pub_date"].text(), *url, *signature};
}

}  // namespace veltra
