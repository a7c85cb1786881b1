#pragma once

#include <stdexcept>

#include "database/sql/connection.h"

// The cache behind its operations' back: to damage it, or to see what it really holds.
namespace veltra {

inline void run_sql(database::Database& db, const std::string& script) {
  if (const Result<> ran = database::Connection(db).execute_script(script); !ran) {
    throw std::runtime_error(ran.error());
  }
}

// The first column of each row, which must be a text.
inline std::vector<std::string> select_sql(database::Database& db, const std::string& query) {
  auto texts = database::Connection(db).select_texts(query);
  if (!texts) throw std::runtime_error(texts.error());
  return *texts;
}

// From now on every write fails, as on a disk that has become read-only.
inline void refuse_writes(database::Database& db) {
  run_sql(db, "PRAGMA query_only = ON");
}

}  // namespace veltra
