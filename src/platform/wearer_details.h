#pragma once

#include "database/database.h"
#include "platform/auth.h"

namespace veltra {

// {wearer, files}: the wearer's names, and one flat list in which each file is followed by its
// follow-ups. Always read from the platform; the files are noted in the cache on the way.
Result<Json> read_wearer_details(Auth& auth, database::Database& db, const std::string& wearer_id);

}  // namespace veltra
