// The workstation on services chosen at start, for the end-to-end tests, which keep the services running
// while they restart the window. The product's addresses, on the contrary, are fixed when it is built.
//
//   VELTRA_WINDOW_SETUP='{"services": {"api_base": "http://127.0.0.1:4000", ...}, "print_to": "out.pdf"}'
//
// With "program": "phone" it is the phone app. With "networks": {"Wi-Fi": "192.168.1.20", ...}, these
// adapters stand in for the machine's.

#include "app/run.h"
#include "base/environment.h"
#include "base/json.h"

namespace veltra {
namespace {

Services read_services(JsonView services) {
  const auto text = [&](std::string_view key) { return services[key].text_or(""); };
  return {.auth_base = text("auth_base"),
          .api_base = text("api_base"),
          .web_base = text("web_base"),
          .order_site = text("order_site"),
          .shares_base = text("shares_base"),
          .tickets_base = text("tickets_base"),
          .update_base = text("update_base"),
          .update_public_key = text("update_public_key")};
}

class GivenNetworks final : public Network {
 public:
  explicit GivenNetworks(const Json& address_by_name) {
    for (const auto& [name, address] : address_by_name.items()) {
      addresses_.push_back({name, JsonView(address).text_or("")});
    }
  }

  std::vector<NetworkAddress> addresses() override { return addresses_; }
  std::optional<std::string> route_to(const std::string&) override { return std::nullopt; }

 private:
  std::vector<NetworkAddress> addresses_;
};

}  // namespace
}  // namespace veltra

int main(int argc, char** argv) {
  using namespace veltra;
  const Json document = parse_json(environment_text("VELTRA_WINDOW_SETUP").value_or("")).value_or(Json());
  const JsonView setup(document);

  Program program = setup["program"].text() == "phone" ? phone_program() : workstation_program();
  if (const auto pdf = setup["print_to"].text()) program.shell.print_to = to_path(*pdf);
  program.shell.page = setup["page"].text_or(program.shell.page);
  GivenNetworks networks(setup["networks"].json());
  if (setup["networks"].json().is_object()) program.network = &networks;
  run(argc, argv, std::move(program), read_services(setup["services"]));
}
