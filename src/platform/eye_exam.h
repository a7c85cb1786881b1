#pragma once

#include <future>

#include "database/database.h"
#include "platform/api.h"

namespace veltra {

// A file's record, as read from the platform.
struct PlatformFile {
  std::string id;
  Json record;

  // The file that began the series, whose topographies serve its follow-ups. It is read while the eyes
  // are, and is nothing when there is none or it cannot be read.
  std::string first_id;
  std::shared_future<std::optional<Json>> first_record;
};

// One eye's measures with its lens and a summary of its topography, in the shape that the pages get.
// The file must have that eye. A topography is downloaded once, into the cache; a lens that cannot be
// read is taken from there. Both sides may be read at once.
Result<Json> fetch_eye_exam(const Api& api, database::Database& db, const PlatformFile& file, Side side);

}  // namespace veltra
