#pragma once

#include "base/json.h"

namespace veltra {

// {appVersion, os}: what every share and ticket says of the program that sent it.
Json client_context();

}  // namespace veltra
