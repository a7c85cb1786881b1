// libFuzzer over one reader of topographer exports, or over the cleaning of photos. See run.sh.
//
//   veltra-fuzz --list                      the names of the readers
//   veltra-fuzz --seed=NAME                 a valid input, on standard output
//   veltra-fuzz --reader=NAME [options]     libFuzzer, which ignores what begins with two dashes

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <variant>

#include "base/text.h"
#include "fuzz/photo_target.h"
#include "fuzz/target.h"

namespace {

using veltra::fuzz::PhotoTarget;
using veltra::fuzz::Target;

std::variant<PhotoTarget, Target> target;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string_view option = *argc > 1 ? (*argv)[1] : "--list";
  if (option == "--list") {
    for (const auto format : veltra::sandbox::readable_formats()) std::cout << name_of(format) << "\n";
    std::cout << PhotoTarget::kName << "\n";
    std::exit(EXIT_SUCCESS);
  }
  const std::string_view name = veltra::after_last(option, '=');
  if (name != PhotoTarget::kName) target.emplace<Target>(name);
  if (option.starts_with("--seed=")) {
    std::cout << std::visit([](const auto& chosen) { return chosen.seed(); }, target);
    std::exit(EXIT_SUCCESS);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto fault = std::visit([&](const auto& chosen) { return chosen.find_fault(input); }, target)) {
    std::cerr << "fault: " << *fault << std::endl;
    std::abort();
  }
  return 0;
}
