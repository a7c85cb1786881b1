#pragma once

#include <string>

#include "database/database.h"
#include "platform/api.h"
#include "scanner/scanned_group.h"

namespace veltra {

struct FileEye {
  std::string file_id;
  std::string eye_id;
  Side side;
};

// Imports an exam that the platform cannot read: its points go into the cache, then its keratometry
// into the platform's eye. The points stay when the keratometry could not be sent.
Result<> import_locally(database::Database& db, const Api& api, const FileEye& eye, const ScannedGroup& exam);

}  // namespace veltra
