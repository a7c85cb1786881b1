// The sandbox without a window, for tests that restart or kill the program while its services live on.
// Prints one line, {"services": {...}, "control": "<origin>"}, and serves until the end of its input.

#include <iostream>
#include <limits>

#include "sandbox/control.h"

int main() {
  using namespace veltra;
  sandbox::Sandbox sandbox;
  const sandbox::Control control(sandbox);

  const Services services = sandbox.services();
  const Json addresses = {
      {"auth_base", services.auth_base},     {"api_base", services.api_base},
      {"web_base", services.web_base},       {"order_site", services.order_site},
      {"shares_base", services.shares_base}, {"tickets_base", services.tickets_base},
      {"update_base", services.update_base}, {"update_public_key", services.update_public_key}};
  std::cout << dump_json(Json{{"services", addresses}, {"control", control.origin()}}) << std::endl;
  std::cin.ignore(std::numeric_limits<std::streamsize>::max());
}
