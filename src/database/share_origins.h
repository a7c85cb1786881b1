#pragma once

#include <map>
#include <string>

#include "base/json.h"
#include "database/database.h"

// The wearer and file that each share was made from, which the support service is not told.
namespace veltra::database {

// {clientId, wearerId, fileId, lastName, firstName, birthDate, includeName}
using ShareOriginRecord = Json;

bool set_share_origin(Database& db, std::string_view client_id, std::string_view wearer_id,
                      std::string_view file_id, bool include_name);

// By client id.
std::map<std::string, ShareOriginRecord> share_origins(Database& db);

}  // namespace veltra::database
