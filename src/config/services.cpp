#include "config/services.h"

#include <algorithm>

#include "base/environment.h"
#include "base/numbers.h"
#include "base/text.h"

namespace veltra {
namespace {

// A port of 1 to 65535, in digits alone.
bool is_port(std::string_view digits) {
  if (digits.empty() || !std::ranges::all_of(digits, is_ascii_digit)) return false;
  const std::optional<std::uint32_t> port = parse_number<std::uint32_t>(digits);
  return port && *port >= 1 && *port <= 65535;
}

// Only a port or a path may follow the host: "http://localhost:1@other.example" names another machine.
bool is_local_http(std::string_view address) {
  for (const std::string_view prefix : {"http://localhost", "http://127.0.0.1"}) {
    if (!address.starts_with(prefix)) continue;
    const std::string_view rest = address.substr(prefix.size());
    if (rest.starts_with('/')) return true;  // Never bare: the final "/" are gone.
    if (!rest.starts_with(':')) return false;
    return is_port(split(rest.substr(1), '/').front());
  }
  return false;
}

std::string overridden(const char* variable, const std::string& built_in) {
  const std::string value = environment_text(variable).value_or("");
  std::string_view address = trim(value);
  while (address.ends_with('/')) address.remove_suffix(1);
  return address.starts_with("https://") || is_local_http(address) ? std::string(address) : built_in;
}

}  // namespace

std::string shares_api_base(const Services& services) {
  return overridden("SHARES_API_URL", services.shares_base);
}

std::string tickets_api_base(const Services& services) {
  return overridden("TICKETS_API_URL", services.tickets_base);
}

}  // namespace veltra
