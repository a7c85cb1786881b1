#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace veltra {

// Runs blocking tasks in the order they came. A thread is added whenever none is free, so a task that
// waits on the network holds up no other. With a limit of one thread, tasks run one after the other.
class TaskPool {
 public:
  using Task = std::move_only_function<void()>;

  explicit TaskPool(std::size_t max_threads) : max_threads_(max_threads) {}

  // Runs what is left, then ends the threads.
  ~TaskPool();

  // Any thread. The task must not throw.
  void post(Task task);

 private:
  void work();

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Task> tasks_;
  std::vector<std::thread> threads_;
  std::size_t idle_threads_ = 0;
  bool closing_ = false;
};

}  // namespace veltra
