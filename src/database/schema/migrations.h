#pragma once

#include "database/sql/connection.h"

namespace veltra::database {

// Brings a cache of any version, or an empty one, to the current schema. A failure is logged and ends
// the upgrade, which the next start takes up at the first migration that was not recorded.
void upgrade_schema(Connection& connection);

}  // namespace veltra::database
