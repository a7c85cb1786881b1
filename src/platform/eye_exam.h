#pragma once

#include <future>
#include <map>

#include "database/topographies.h"
#include "platform/api.h"

namespace veltra {

// The eyes and lenses that a file's record named when it was last read, asked while it is read again. An
// answer serves only a link that the record read now names too.
class EarlyReads {
 public:
  EarlyReads() = default;
  EarlyReads(const Api& api, JsonView former_record);

  // The answer asked early for that link, else one asked now.
  Result<Json> get_json(const Api& api, const std::string& link, std::chrono::seconds timeout) const;

 private:
  std::map<std::string, std::shared_future<Result<Json>>, std::less<>> asked_;
};

// A file's record, as read from the platform.
struct PlatformFile {
  std::string id;
  Json record;

  // The file that began the series, whose topographies serve its follow-ups. It is read while the eyes
  // are, and is nothing when there is none, when every side with an eye names a topography of its own, or
  // when it cannot be read.
  std::string first_id;
  std::shared_future<std::optional<Json>> first_record;

  EarlyReads early;
};

struct EyeExam {
  // The measures with the lens and a summary of the topography, in the shape that the pages get.
  Json eye;
  // For the cache, when it had to be downloaded.
  std::optional<database::TopographyRow> topography;
};

// The file must have that eye. The lens, and a topography that the file's record names, are asked along
// with the eye; a topography found through the first file or the eye waits for that. A topography that is
// cached is not downloaded again, and a lens that cannot be read is taken from the cache. Writes nothing;
// both sides may be read at once.
Result<EyeExam> fetch_eye_exam(const Api& api, database::Database& db, const PlatformFile& file, Side side);

}  // namespace veltra
