#pragma once

#include <optional>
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
// into the platform's eye. When that fails the points are taken back: an eye that has some accepts no
// other, so the import could not be tried again. A measure of the exam that the checks on typed measures
// would refuse is not sent, nor the rest of its kind; the text answered then says which.
Result<std::optional<std::string>> import_locally(database::Database& db, const Api& api, const FileEye& eye,
                                                  const ScannedGroup& exam);

}  // namespace veltra
