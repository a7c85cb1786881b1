#pragma once

#include <memory>
#include <mutex>

#include "base/files.h"
#include "base/result.h"

namespace SQLite {
class Database;
}

// The local cache: what the platform said, and what exists on this workstation alone.
//
// Each header of this folder holds the operations on one family of tables. They may be called from
// any thread and run one at a time. None throws: a failure is logged, and unless its header says
// otherwise a list then comes back empty, a single read absent and a write false. An update or a
// deletion is true only when it found its row.
namespace veltra::database {

// The one connection and its lock.
class Database {
 public:
  Database(Database&&) noexcept;
  ~Database();

 private:
  friend class Connection;
  friend Result<Database> open(const fs::path& data_dir);

  explicit Database(std::unique_ptr<SQLite::Database> sqlite);

  std::unique_ptr<SQLite::Database> sqlite_;
  // Recursive, for the operations inside a Batch.
  std::unique_ptr<std::recursive_mutex> mutex_ = std::make_unique<std::recursive_mutex>();
};

fs::path cache_path(const fs::path& data_dir);

// Opens or creates the cache and brings it up to the current schema. Fails only when the file cannot
// be opened. A damaged file is left as it is, since it may hold the only copy of local records:
// every operation on it then fails.
Result<Database> open(const fs::path& data_dir);

}  // namespace veltra::database
