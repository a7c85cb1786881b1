/*
 * Keeps the links of recently read records, for one account at a time, in a list ordered from the
 * latest to the oldest. Each check of the era or account shares one `with` call with the access it
 * protects.
 */
#include "platform/known_records.h"

#include <algorithm>

namespace veltra {
namespace {

// The predicate refers to `file_id` without copying it, so it must not outlive the string.
auto of_file(const std::string& file_id) {
  return [&file_id](const std::pair<std::string, Json>& entry) { return entry.first == file_id; };
}

}  // namespace

void KnownRecords::remember(std::uint64_t era, const std::string& account, const std::string& file_id,
                            JsonView record) {
  known_.with([&](Known& known) {
    // A read begun in era 3 and finished after a `forget_all`, in era 4, must not bring its links
    // back.
    if (known.era != era) return;
    if (known.account != account) known = {.era = era, .account = account};
    // Erased, then put in front: a file has one entry, and the 65th file pushes out the oldest.
    std::erase_if(known.links, of_file(file_id));
    known.links.emplace_front(file_id, Json{{"_links", record["_links"].json()}});
    if (known.links.size() > kMost) known.links.pop_back();
  });
}

void KnownRecords::forget(const std::string& file_id) {
  known_.with([&](Known& known) { std::erase_if(known.links, of_file(file_id)); });
}

std::optional<Json> KnownRecords::recall(const std::string& account, const std::string& file_id) const {
  return known_.with([&](const Known& known) -> std::optional<Json> {
    if (known.account != account) return std::nullopt;
    const auto found = std::ranges::find_if(known.links, of_file(file_id));
    if (found == known.links.end()) return std::nullopt;
    return found->second;
  });
}

}  // namespace veltra
