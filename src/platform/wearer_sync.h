#pragma once

#include "database/database.h"
#include "platform/auth.h"

namespace veltra {

struct WearerSyncReport {
  std::int64_t count = 0;   // In the account's cache, afterwards.
  std::size_t added = 0;    // Rows written into an empty cache.
  std::size_t updated = 0;  // Rows written otherwise, new wearers included.
  std::size_t unchanged = 0;
};

// Downloads the signed-in account's whole list of wearers into the cache. Deletes nobody.
Result<WearerSyncReport> sync_wearers(Auth& auth, database::Database& db);

}  // namespace veltra
