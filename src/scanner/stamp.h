#pragma once

#include <span>
#include <string>

#include "base/files.h"

namespace veltra {

// The size and the time of writing of each file, in order, as one text: it changes when an instrument
// writes a file again under the same name. A file that cannot be reached has its own mark.
std::string files_stamp(std::span<const fs::path> files);

}  // namespace veltra
