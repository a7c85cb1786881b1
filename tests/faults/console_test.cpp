/*
 * Checks that the console offers a phone exactly the IPv4 addresses at which this machine can be
 * reached. The expected list is read from the system and compared, in any order, with the reply to
 * `phone_upload_start`. The test is skipped when that list is empty or when the build leaves the
 * machine's interfaces out.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include "faults/console.h"
#include "support/temp_dir.h"

namespace veltra::faults {
namespace {

// The IPv4 addresses of the interfaces that are up and running, as the system lists them, less those
// that no phone could reach.
std::vector<std::string> reachable_addresses() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return {};
  std::vector<std::string> found;
  for (const ifaddrs* card = interfaces; card != nullptr; card = card->ifa_next) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    if (card->ifa_addr == nullptr || card->ifa_addr->sa_family != AF_INET) continue;
    if ((card->ifa_flags & up) != up) continue;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(card->ifa_addr)->sin_addr;
    const std::uint32_t host = ntohl(address.s_addr);
    if (host == 0 || host >> 24 == 127 || host >> 16 == 0xA9FE) continue;  // 0.0.0.0, 127/8, 169.254/16
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    // The comparison in the test counts repeats, so an address that two entries share must be
    // listed once.
    if (std::ranges::count(found, text) == 0) found.emplace_back(text);
  }
  freeifaddrs(interfaces);
  return found;
}

TEST(Console, OffersThePhoneTheMachinesNetworks) {
#ifndef VELTRA_MACHINE_NETWORK
  GTEST_SKIP() << "This console was built without the machine's interfaces.";
#endif
  const std::vector<std::string> expected = reachable_addresses();
  if (expected.empty()) GTEST_SKIP() << "This machine is on no network.";

  const TempDir home;
  Console console(home.path(), {});
  const Json invitation = console.call("phone_upload_start", {{"fileId", "f1"}, {"side", "OD"}});
  std::vector<std::string> offered;
  for (const Json& network : invitation.at("networks"))
    offered.push_back(network.at("ip").get<std::string>());
  EXPECT_THAT(offered, testing::UnorderedElementsAreArray(expected));
  EXPECT_THAT(expected, testing::Contains(invitation.at("ip").get<std::string>()));
  console.call("phone_upload_stop");
  EXPECT_EQ(console.finish(), 0);
}

}  // namespace
}  // namespace veltra::faults
