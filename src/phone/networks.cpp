/*
 * Ranks the workstation's own IPv4 addresses by how likely a phone is to reach it there. Each
 * address the host reports is parsed, dropped if it is of no use to another machine, and scored on
 * its range, its adapter and whether the system routes through it. The list is then sorted and
 * only afterwards stripped of repeats, so an address that several adapters carry keeps its
 * best-scored entry.
 */
#include "phone/networks.h"

#include <re2/re2.h>

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"

namespace veltra {
namespace {

bool is_physical_adapter_name(std::string_view name) {
  static const RE2 kPhysical(R"(^(en\d|eth|wlan|wlp|enp|eno|ens|wi-fi|wifi))");
  return RE2::PartialMatch(to_lower(name), kPhysical);
}

bool is_virtual_adapter_name(std::string_view name) {
  // The names grouped after a ^ must begin the adapter's name, while those of the last two lines
  // match anywhere in it, as in "my vpn link".
  static const RE2 kVirtual(
      R"(^ap\d+$)"
      "|^(utun|wg|tun|tap|ppp|ipsec|gif|stf|awdl|llw|anpi|bridge|vmnet|vboxnet|docker|br-|veth|virbr)"
      "|vpn|virtual|tunnel|wireguard|forti|hyper-v|vethernet|vmware|loopback|bluetooth|hotspot|nordlynx"
      "|tailscale|zerotier");
  return RE2::PartialMatch(to_lower(name), kVirtual);
}

// The address by which the system leaves for the Internet, or failing that for a private network.
std::optional<std::string> probe_routed_address(Network& network) {
  for (const char* target : {"8.8.8.8", "10.255.255.255", "192.168.255.255"}) {
    const std::optional<std::string> local = network.route_to(target);
    const std::optional<Ipv4> ip = Ipv4::parse(local.value_or(""));
    if (ip && !ip->is_unspecified() && !ip->is_loopback()) return local;
  }
  return std::nullopt;
}

// A virtual adapter ranks below every other, whatever its range: at best 100 - 200 = -100, against
// 0 for a public address on an unrecognized adapter. A routed private address on wlan0 gets 100 +
// 20 + 10 = 130.
NetworkCandidate score_network_candidate(const NetworkAddress& address, Ipv4 ip, bool is_routed) {
  const bool is_virtual = address.point_to_point || is_virtual_adapter_name(address.interface_name);
  int score = ip.is_private() ? 100 : 0;
  if (is_virtual) {
    score -= 200;
  } else {
    if (is_routed) score += 20;
    if (is_physical_adapter_name(address.interface_name)) score += 10;
  }
  return {address.ipv4, address.interface_name, is_virtual, score};
}

}  // namespace

std::optional<Ipv4> Ipv4::parse(std::string_view text) {
  const std::vector<std::string_view> pieces = split(text, '.');
  Ipv4 ip;
  if (pieces.size() != ip.octets.size()) return std::nullopt;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::optional<std::uint8_t> octet = parse_number<std::uint8_t>(pieces[i]);
    // Writing the number back refuses "010", whose value 10 reads "10".
    if (!octet || std::to_string(*octet) != pieces[i]) return std::nullopt;
    ip.octets[i] = *octet;
  }
  return ip;
}

bool Ipv4::is_private() const {
  return octets[0] == 10 || (octets[0] == 172 && octets[1] >= 16 && octets[1] <= 31) ||
         (octets[0] == 192 && octets[1] == 168);
}

std::vector<NetworkCandidate> list_network_candidates(Network& network) {
  const std::optional<std::string> routed = probe_routed_address(network);
  std::vector<NetworkCandidate> scored;
  for (const NetworkAddress& address : network.addresses()) {
    const std::optional<Ipv4> ip = Ipv4::parse(address.ipv4);
    if (!ip || ip->is_unspecified() || ip->is_loopback() || ip->is_link_local()) continue;
    // Without a route, `routed` is empty and equals no address, so none gets the bonus.
    scored.push_back(score_network_candidate(address, *ip, address.ipv4 == routed));
  }
  std::ranges::stable_sort(scored, std::greater(), &NetworkCandidate::score);

  std::vector<NetworkCandidate> distinct;
  for (const NetworkCandidate& candidate : scored) {
    if (std::ranges::count(distinct, candidate.ip, &NetworkCandidate::ip) == 0) distinct.push_back(candidate);
  }
  return distinct;
}

}  // namespace veltra
