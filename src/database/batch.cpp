#include "database/batch.h"

#include "database/sql/operation.h"

namespace veltra::database {

Batch::~Batch() {
  if (transaction_) succeeded(transaction_->commit(), {"batch: echec commit"});
}

}  // namespace veltra::database
