/*
 * Times a workstation that sends a photo to its own upload server, from the command to its answer.
 */
#include "figures.h"
#include "harness/workstation.h"

int main() {
  using namespace veltra;
  Workstation workstation;
  workstation.host.network_addresses = {{"Wi-Fi", "192.168.1.20"}};
  const auto shown =
      workstation.call("phone_upload_start", {{"fileId", "f"}, {"side", "OD"}}).at("url").get<std::string>();
  const Call send{
      .command = "pc_send_photo",
      .body = "\xFF\xD8\xFF" + std::string(4'000'000, 'x'),
      .headers = {{"x-pc-url", "http://127.0.0.1" + shown.substr(shown.rfind(':'))}, {"x-side", "OD"}}};
  bench::report("send and store a phone photo of 4 MB on loopback",
                bench::median_ms(15, [&] { return workstation.try_call(send).value(); }), 50);
}
