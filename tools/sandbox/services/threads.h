#pragma once

#include <string>

#include "sandbox/services/routes.h"

// What shares and tickets have in common.
namespace veltra::sandbox {

// The member `key` of a body, which must be a text that is not blank.
std::string required_text(JsonView body, const std::string& key);

// The record or message that was created under this client id; null when there is none.
Json* find_by_client_id(Json& records, const std::string& client_id);

// The records of a collection that the user may see, newest first.
std::vector<const Json*> visible_records(const Exchange& exchange, const char* collection);

// "P-0001": the prefix and the record's rank in its collection.
std::string next_reference(Json& state, const char* collection, std::string_view prefix);

}  // namespace veltra::sandbox
