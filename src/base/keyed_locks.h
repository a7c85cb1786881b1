#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace veltra {

// One mutex for each key, so that work on a key waits only for work on the same key. A key's mutex exists
// while someone holds it or waits for it. Any thread.
class KeyedLocks {
 public:
  // Owns the lock of its key until it ends.
  class Held {
   public:
    explicit Held(std::shared_ptr<std::mutex> mutex) : mutex_(std::move(mutex)), lock_(*mutex_) {}

   private:
    std::shared_ptr<std::mutex> mutex_;  // Before the lock, so that it outlives it.
    std::unique_lock<std::mutex> lock_;
  };

  // Blocks until no one else holds `key`.
  [[nodiscard]] Held lock(const std::string& key);

 private:
  std::mutex keys_mutex_;  // Held only to find or make a key's mutex.
  std::map<std::string, std::weak_ptr<std::mutex>> keys_;
};

}  // namespace veltra
