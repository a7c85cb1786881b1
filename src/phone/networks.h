#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace veltra {

struct Ipv4 {
  // Only the plain dotted form: libraries disagree on what a leading zero or a shorter form means.
  static std::optional<Ipv4> parse(std::string_view text);

  bool is_private() const;
  bool is_loopback() const { return octets[0] == 127; }
  bool is_link_local() const { return octets[0] == 169 && octets[1] == 254; }
  bool is_unspecified() const { return octets == decltype(octets){}; }

  std::array<std::uint8_t, 4> octets{};
};

// An address under which a phone might reach the workstation.
struct NetworkCandidate {
  std::string ip;
  std::string interface_name;
  bool is_virtual = false;  // A VPN, a virtual machine, a hotspot.
  int score = 0;
};

// The likeliest first: the shop's own Wi-Fi or cable comes before a VPN, even when the VPN holds the route.
std::vector<NetworkCandidate> list_network_candidates(Network& network);

}  // namespace veltra
