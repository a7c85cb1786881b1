#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"

namespace veltra {

// The links of the files' records read lately, for the account that read them. Nothing of them is ever
// shown: they only let the next read of a file ask at once what its record named, while the record is
// read again. Emptied at sign-out; another account finds nothing of the former's.
class KnownRecords {
 public:
  // Changes at each `forget_all`: a record read across it is not remembered.
  std::uint64_t era() const {
    return known_.with([](const Known& known) { return known.era; });
  }

  void remember(std::uint64_t era, const std::string& account, const std::string& file_id, JsonView record);
  void forget(const std::string& file_id);
  void forget_all() {
    known_.with([](Known& known) { known = {.era = known.era + 1}; });
  }

  // A record holding the links alone, as `record` had them.
  std::optional<Json> recall(const std::string& account, const std::string& file_id) const;

 private:
  static constexpr std::size_t kMost = 64;

  struct Known {
    std::uint64_t era = 0;
    std::string account;
    std::deque<std::pair<std::string, Json>> links;  // The latest first.
  };
  mutable Guarded<Known> known_;
};

}  // namespace veltra
