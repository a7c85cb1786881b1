#pragma once

#include "base/json.h"

namespace veltra::faults {

// Every command of the workstation, by name, with a well-formed value for each of its arguments. Paths
// are relative to the home folder.
Json command_examples();

}  // namespace veltra::faults
