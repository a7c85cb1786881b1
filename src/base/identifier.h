#pragma once

#include <string_view>

#include "base/result.h"
#include "base/side.h"

namespace veltra {

// Checks an identifier that came from outside before it goes into a path or an address: letters,
// digits, '-' and '_', at most 200 bytes. `label` names it in the failure's text.
Result<> validate_identifier(std::string_view value, std::string_view label);

// The same for a side, which is exactly "OD" or "OG".
Result<Side> validate_side(std::string_view label);

}  // namespace veltra
