#pragma once

#include "config/services.h"

namespace veltra {

// The addresses and the key that this build was configured with.
Services built_in_services();

}  // namespace veltra
