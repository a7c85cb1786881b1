/*
 * Keeps only weak references in the map, so a key's mutex ends with its last holder or waiter.
 */
#include "base/keyed_locks.h"

namespace veltra {

KeyedLocks::Held KeyedLocks::lock(const std::string& key) {
  std::shared_ptr<std::mutex> mutex;
  {
    const std::lock_guard finding(keys_mutex_);
    std::erase_if(keys_, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<std::mutex>& known = keys_[key];
    mutex = known.lock();
    if (!mutex) {
      mutex = std::make_shared<std::mutex>();
      known = mutex;
    }
  }
  // Waits with keys_mutex_ released; otherwise one busy key would block all others.
  return Held(std::move(mutex));
}

}  // namespace veltra
