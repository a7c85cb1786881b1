#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "base/side.h"

namespace veltra {

// Checks an identifier that came from outside before it goes into a path or an address: letters,
// digits, '-' and '_', at most 200 bytes. `label` names it in the failure's text.
Result<> validate_identifier(std::string_view value, std::string_view label);

// What keeps a text that is not empty from being such an identifier, for a caller with its own wording.
enum class IdentifierFault { TooLong, LeavesFolder, OtherCharacter };
std::optional<IdentifierFault> identifier_fault(std::string_view value);

// Checks a side, which is exactly "OD" or "OG".
Result<Side> validate_side(std::string_view label);

}  // namespace veltra
