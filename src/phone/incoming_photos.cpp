/*
 * Gives each photo a numbered slot and a file of that number, keeps the first failure so that
 * later writes stop at once, and frees both when the photo is destroyed. Storing is handed to a
 * single thread whose caller waits for the outcome. The mutex guards the slots alone; the
 * remembered keys rely on that one thread.
 */
#include "phone/incoming_photos.h"

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <semaphore>

namespace veltra {
namespace {

std::error_code last_error() {
  // A stream may fail without setting errno: EIO then stands in, so that the failure still tests
  // as one. Callers zero errno first, lest an older error be reported.
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace

IncomingPhoto::IncomingPhoto(IncomingPhotos& owner, std::size_t slot, fs::path path)
    : owner_(owner), slot_(slot), path_(std::move(path)) {
  fs::create_directories(path_.parent_path(), failure_);
  if (failure_) return;
  errno = 0;
  stream_.open(path_, std::ios::binary | std::ios::trunc);
  check();
}

IncomingPhoto::~IncomingPhoto() {
  stream_.close();
  std::error_code ignored;
  // Before the slot is released: a new photo could otherwise take the same name and lose its file
  // here.
  fs::remove(path_, ignored);
  owner_.release(slot_);
}

bool IncomingPhoto::write(std::string_view bytes) {
  if (failure_) return false;
  errno = 0;
  stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return check();
}

bool IncomingPhoto::finish() {
  if (failure_) return false;
  errno = 0;
  stream_.close();
  return check();
}

Result<> IncomingPhoto::read_into(std::string& bytes) const {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path_, error);
  if (error) return fail(error.message());
  std::ifstream stream(path_, std::ios::binary);
  bytes.resize(size);
  if (!stream.read(bytes.data(), static_cast<std::streamsize>(size))) return fail(last_system_error());
  return {};
}

bool IncomingPhoto::check() {
  if (!stream_.fail()) return true;
  failure_ = last_error();
  return false;
}

void IncomingPhotos::clear() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

IncomingPhoto IncomingPhotos::receive() {
  const std::lock_guard lock(mutex_);
  // The lowest free slot goes first: with 0 and 2 taken, the next photo gets 1.part. With none
  // free, the index is the old size, where the new entry goes.
  const auto free = std::ranges::find(taken_, false);
  const auto slot = static_cast<std::size_t>(free - taken_.begin());
  if (free == taken_.end()) {
    taken_.push_back(true);
  } else {
    *free = true;
  }
  return IncomingPhoto(*this, slot, folder_ / fmt::format("{}.part", slot));
}

bool IncomingPhotos::was_stored(std::string_view key) const {
  return std::ranges::find(stored_keys_, key) != stored_keys_.end();
}

void IncomingPhotos::remember_stored(std::string key) {
  constexpr std::size_t kMostRemembered = 1000;
  stored_keys_.push_back(std::move(key));
  if (stored_keys_.size() > kMostRemembered) stored_keys_.pop_front();
}

void IncomingPhotos::release(std::size_t slot) {
  const std::lock_guard lock(mutex_);
  taken_[slot] = false;
}

void IncomingPhotos::run_on_store_thread(const std::function<void()>& task) {
  std::exception_ptr thrown;
  std::binary_semaphore done(0);
  // The task may use the caller's locals by reference, since the caller waits below. Called from
  // the store thread itself, this would wait for ever.
  store_thread_.post([&] {
    try {
      task();
    } catch (...) {
      // Kept for the caller, and the semaphore is released all the same, or the caller would never
      // wake.
      thrown = std::current_exception();
    }
    done.release();
  });
  done.acquire();
  if (thrown) std::rethrow_exception(thrown);
}

bool is_disk_full(const std::error_code& failure) {
  return failure == std::errc::no_space_on_device;
}

bool lacks_room(const fs::path& folder, std::uintmax_t bytes) {
  std::error_code error;
  const fs::space_info space = fs::space(folder, error);
  // When the room cannot be read, the answer is false; exactly enough room is not a lack.
  return !error && space.available < bytes;
}

}  // namespace veltra
