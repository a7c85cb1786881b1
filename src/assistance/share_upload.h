#pragma once

#include <cstdint>
#include <string>

#include "server/app_state.h"

namespace veltra {

struct ShareUpload {
  std::string share_id;   // Both identifiers go into an address:
  std::string client_id;  // the caller has checked them.
  std::string path;
  std::uint64_t received = 0;  // What the service already holds.
};

// Sends the rest of one prepared file, a chunk at a time, and tells the pages of each accepted chunk by
// the event "share-upload". The position always comes from the service. A chunk is tried four times at
// most. Succeeds when the service calls the file complete.
Result<> upload_share_file(AppState& state, const ShareUpload& upload);

}  // namespace veltra
