/*
 * Runs posted tasks on threads started on demand, which share one queue, lock and condition
 * variable.
 */
#include "base/task_pool.h"

namespace veltra {

TaskPool::~TaskPool() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void TaskPool::post(Task task) {
  const std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  if (tasks_.size() > idle_threads_ && threads_.size() < max_threads_ && !closing_) {
    threads_.emplace_back([this] { work(); });
  }
  changed_.notify_one();
}

void TaskPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_threads_;
    changed_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
    --idle_threads_;
    // An empty queue here means closing; queued tasks run first.
    if (tasks_.empty()) return;

    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    // Destroys what the task captured before locking again, so a destructor may call post.
    task = nullptr;
    lock.lock();
  }
}

}  // namespace veltra
