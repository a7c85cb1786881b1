#pragma once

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
  void remember(const std::string& account, const std::string& file_id, JsonView record);
  void forget(const std::string& file_id);
  void forget_all() { known_.set({}); }

  // A record holding the links alone, as `record` had them.
  std::optional<Json> recall(const std::string& account, const std::string& file_id) const;

 private:
  static constexpr std::size_t kMost = 64;

  struct Known {
    std::string account;
    std::deque<std::pair<std::string, Json>> links;  // The latest first.
  };
  mutable Guarded<Known> known_;
};

}  // namespace veltra
