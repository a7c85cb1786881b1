#pragma once

#include "base/json.h"
#include "base/result.h"

// What the services receive of what the pages composed. Both are allow-lists: a member that is not named
// here stays on the workstation.
namespace veltra {

// Without the files' paths, the share's origin and, unless `includeName` is true, the wearer's identity.
// Refuses a share of more than 500 consultations or 1000 files, or of more than 16 MiB of text.
Result<Json> build_share_payload(JsonView record);

// Refuses too many screenshots, or too heavy ones.
Result<Json> build_ticket_body(JsonView ticket);

}  // namespace veltra
