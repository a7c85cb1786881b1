#pragma once

#include <string>
#include <string_view>

namespace veltra {

// The program's version, such as "0.3.4".
std::string_view program_version();

// The operating system's family: "windows" or "linux".
std::string_view os_family();

// The system and the processor, for people: "Windows x86_64".
std::string platform_label();

}  // namespace veltra
