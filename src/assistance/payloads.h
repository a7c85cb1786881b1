#pragma once

#include "base/json.h"
#include "base/result.h"

// What the services receive of what the pages composed. Both are allow-lists: a member that is not named
// here stays on the workstation.
namespace veltra {

// The longest texts that the fitter writes to the support, in characters, as the pages hold them.
inline constexpr std::size_t kLongestShareQuestion = 4000;
inline constexpr std::size_t kLongestShareReply = 2000;
inline constexpr std::size_t kLongestTicketTitle = 120;
inline constexpr std::size_t kLongestTicketText = 5000;

// Without the files' paths, the share's origin and, unless `includeName` is true, the wearer's identity.
// Refuses a share of more than 500 consultations or 1000 files, of more than 16 MiB of text, or whose
// question is too long.
Result<Json> build_share_payload(JsonView record);

// Refuses too many screenshots, or too heavy ones, and a title or a description too long.
Result<Json> build_ticket_body(JsonView ticket);

}  // namespace veltra
