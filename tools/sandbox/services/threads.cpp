/*
 * Small helpers by which share and ticket handlers check texts, recognise repeated requests and
 * number new records.
 */
#include "sandbox/services/threads.h"

#include <fmt/core.h>

#include "base/text.h"

namespace veltra::sandbox {

std::string required_text(JsonView body, const std::string& key) {
  std::string text = body[key].text_or("");
  require(!trim(text).empty(), key + " is missing");
  return text;
}

// The pointer leads into the collection itself and may dangle once records are added or removed.
Json* find_by_client_id(Json& records, const std::string& client_id) {
  for (Json& record : records) {
    if (JsonView(record)["clientId"].text() == client_id) return &record;
  }
  return nullptr;
}

std::vector<const Json*> visible_records(const Exchange& exchange, const char* collection) {
  std::vector<const Json*> visible;
  for (const Json& record : exchange.state[collection]) {
    if (exchange.can_see(record)) visible.insert(visible.begin(), &record);
  }
  return visible;
}

std::string next_reference(Json& state, const char* collection, std::string_view prefix) {
  // Four digits are a minimum: 41 records give 0042, 9999 give 10000.
  return fmt::format("{}-{:04}", prefix, state[collection].size() + 1);
}

}  // namespace veltra::sandbox
