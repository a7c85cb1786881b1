// The real program on the sandbox, in a home folder of its own, "veltra-sandbox" in the user's. Deleting
// that folder starts afresh. With --phone it is the phone app, which can run beside the workstation.

#include <cstdlib>
#include <iostream>

#include "app/run.h"
#include "sandbox/sample_folder.h"
#include "sandbox/sandbox.h"
#include "sandbox/support_desk.h"

namespace veltra::sandbox {
namespace {

void print_welcome(const fs::path& home) {
  std::cout
      << "Orvane Veltra on its sandbox: every person here is made up, and nothing leaves this machine.\n"
      << "  Home folder      " << to_utf8(home) << "\n"
      << "  Optician         " << kOptician.username << "\n"
      << "  Another account  " << kOtherOptician.username << "\n"
      << "  Maker's staff    " << kStaff.username << "\n"
      << "  Password         " << kOptician.password << std::endl;
}

[[noreturn]] void run_on_sandbox(int argc, char** argv) {
  const fs::path home = fs::absolute(home_folder().value_or(".")) / "veltra-sandbox";
  const bool phone = argc > 1 && std::string_view(argv[1]) == "--phone";
  const fs::path state_file = home / (phone ? "phone-services.json" : "services.json");
  fs::create_directories(home);
  // The program watches the Desktop of its home until it is told otherwise.
  if (!phone && !is_file(state_file)) write_sample_folder(home / "Desktop", system_clock().now());
  Sandbox sandbox({.state_file = state_file});
  sandbox.edit([](Json& state) { state[kAnswerDelayKey] = 30; });
  print_welcome(home);

  Program program = phone ? phone_program(home) : workstation_program(home);
  program.shell.credential_service += "-sandbox";
  run(argc, argv, std::move(program), sandbox.services());
}

}  // namespace
}  // namespace veltra::sandbox

int main(int argc, char** argv) {
  try {
    veltra::sandbox::run_on_sandbox(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "veltra-sandbox: " << error.what() << "\n";
    return EXIT_FAILURE;
  }
}
