#pragma once

#include "database/sql/connection.h"

namespace veltra::database {

// While it lives, this thread's writes wait for the disk once, at its end, and other threads wait for the
// cache. A write that fails undoes no other. For copies of what the platform said, whose loss is only
// logged; not around an operation that is a transaction by itself, nor around a request.
class Batch {
 public:
  explicit Batch(Database& db) : connection_(db), transaction_(connection_.begin()) {}
  ~Batch();

 private:
  Connection connection_;
  Result<Transaction> transaction_;  // Without one, each write is committed by itself.
};

}  // namespace veltra::database
