// libFuzzer over one reader of topographer exports. See run.sh.
//
//   veltra-fuzz --list                      the names of the readers
//   veltra-fuzz --seed=NAME                 a valid input, on standard output
//   veltra-fuzz --reader=NAME [options]     libFuzzer, which ignores what begins with two dashes

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "base/text.h"
#include "fuzz/target.h"

namespace {

std::optional<veltra::fuzz::Target> target;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string_view option = *argc > 1 ? (*argv)[1] : "--list";
  if (option == "--list") {
    for (const auto format : veltra::sandbox::readable_formats()) std::cout << name_of(format) << "\n";
    std::exit(EXIT_SUCCESS);
  }
  target.emplace(veltra::after_last(option, '='));
  if (option.starts_with("--seed=")) {
    std::cout << target->seed();
    std::exit(EXIT_SUCCESS);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto fault = target->find_fault({reinterpret_cast<const char*>(data), size})) {
    std::cerr << "fault: " << *fault << std::endl;
    std::abort();
  }
  return 0;
}
