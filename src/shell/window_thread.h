#pragma once

#include <QObject>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace veltra::shell {

// The way from a worker to the thread that owns the window. Created on that thread.
class WindowThread {
 public:
  // Queues `task`. After `close` it is dropped.
  void post(std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    if (receiver_) QMetaObject::invokeMethod(receiver_.get(), std::move(task), Qt::QueuedConnection);
  }

  // From a worker: runs `start(done)` on the window's thread and waits until it has called `done(value)`.
  // Throws when the window has closed first.
  template <class T>
  T await(std::function<void(std::function<void(T)>)> start) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> future = promise->get_future();
    post([start = std::move(start), promise = std::move(promise)] {
      start([promise](T value) { promise->set_value(std::move(value)); });
    });
    return future.get();
  }

  // The same, for work that ends when it returns.
  template <class Work, class T = std::invoke_result_t<Work>>
  T call(const Work& work) {
    return await<T>([work](const auto& done) { done(work()); });
  }

  void close() {
    const std::lock_guard lock(mutex_);
    receiver_.reset();
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
};

}  // namespace veltra::shell
