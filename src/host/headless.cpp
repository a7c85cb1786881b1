/*
 * Each call does its work on the password map inside with(), and read hands out a copy, so no
 * reference to the map escapes.
 */
#include "host/headless.h"

namespace veltra {

std::optional<std::string> MemoryCredentials::read(const std::string& user) {
  return passwords_.with([&](auto& passwords) {
    const auto entry = passwords.find(user);
    return entry == passwords.end() ? std::nullopt : std::optional(entry->second);
  });
}

Result<> MemoryCredentials::write(const std::string& user, const std::string& password) {
  passwords_.with([&](auto& passwords) { passwords[user] = password; });
  return {};
}

void MemoryCredentials::remove(const std::string& user) {
  // An unknown user is no error.
  passwords_.with([&](auto& passwords) { passwords.erase(user); });
}

}  // namespace veltra
