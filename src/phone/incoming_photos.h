#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "base/files.h"
#include "base/result.h"
#include "base/task_pool.h"

namespace veltra {

class IncomingPhotos;

// The file that one photo is written to as it comes, removed with it. One thread at a time.
class IncomingPhoto {
 public:
  IncomingPhoto(IncomingPhoto&&) = delete;
  ~IncomingPhoto();

  // False once a write has failed.
  bool write(std::string_view bytes);

  // Writes out what is held back. False when that, or an earlier write, failed.
  bool finish();

  // Of the first write that failed, or of the opening.
  const std::error_code& failure() const { return failure_; }

  // Replaces `bytes` with what was written, once finished.
  Result<> read_into(std::string& bytes) const;

 private:
  friend class IncomingPhotos;
  IncomingPhoto(IncomingPhotos& owner, std::size_t slot, fs::path path);

  bool check();

  IncomingPhotos& owner_;
  const std::size_t slot_;
  const fs::path path_;
  std::ofstream stream_;
  std::error_code failure_;
};

// The photos that phones are sending. Each is written to a file of its own as it comes, so that however
// many come at once none is held in memory; they are stored one at a time on one thread, in one buffer
// that is used again, so that a single photo is held whole at once. Files are named by the number of
// photos coming in beside them, so that they stay few whatever happens. Any thread.
class IncomingPhotos {
 public:
  explicit IncomingPhotos(fs::path folder) : folder_(std::move(folder)) {}

  // Removes what a run that was cut short left. Only while no photo is coming in.
  void clear();

  // A file for one more photo. One that cannot be opened fails its first write.
  IncomingPhoto receive();

  // Runs `store(buffer)` on the thread that stores photos, after those that came before, and waits for
  // it. The buffer is that thread's alone; it keeps its room from one photo to the next.
  template <class Store>
  std::invoke_result_t<Store, std::string&> one_at_a_time(Store store) {
    std::optional<std::invoke_result_t<Store, std::string&>> result;
    run_on_store_thread([&] { result.emplace(store(buffer_)); });
    return *std::move(result);
  }

  // Whether the photo that a phone sent under `key` was stored already, by any session: a phone that lost
  // the answer sends it again under the same key. On the store thread alone, inside `one_at_a_time`.
  bool was_stored(std::string_view key) const;
  // Remembers the last photos stored, far more than a phone keeps waiting to send again.
  void remember_stored(std::string key);

 private:
  friend class IncomingPhoto;
  void release(std::size_t slot);
  void run_on_store_thread(const std::function<void()>& task);

  const fs::path folder_;
  std::mutex mutex_;
  std::vector<bool> taken_;
  std::string buffer_;                   // On the store thread alone.
  std::deque<std::string> stored_keys_;  // On the store thread alone; the newest last.
  TaskPool store_thread_{1};
};

// Whether a failure to write is for want of room on the disk.
bool is_disk_full(const std::error_code& failure);

// Whether the disk that holds `folder` has less room than `bytes`.
bool lacks_room(const fs::path& folder, std::uintmax_t bytes);

}  // namespace veltra
