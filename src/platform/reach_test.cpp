#include "platform/reach.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace veltra {
namespace {

using namespace std::chrono_literals;

// A request that times out and one that is answered end together: the pages are told last what was noted
// last, or the sidebar would say "injoignable" of a platform that answers.
TEST(PlatformReach, TellsTheLastTurnLast) {
  std::mutex lock;
  std::condition_variable changed;
  bool answered_noted = false;
  bool failure_telling = false;
  std::vector<bool> told;

  PlatformReach reach("http://127.0.0.1:1/api", "http://127.0.0.1:1/auth", [&](bool reachable) {
    std::unique_lock held(lock);
    if (!reachable) {
      failure_telling = true;
      changed.notify_all();
      // Its news takes a while to reach the pages: the answered request may be noted meanwhile.
      changed.wait_for(held, 300ms, [&] { return answered_noted; });
    }
    told.push_back(reachable);
  });

  const HttpRequest request{.url = "http://127.0.0.1:1/api/wearers"};
  std::thread timed_out([&] {
    reach.note(request, std::unexpected(HttpError{HttpError::Kind::Timeout, "timeout"}));
  });
  {
    std::unique_lock held(lock);
    changed.wait(held, [&] { return failure_telling; });
  }
  std::thread answered([&] {
    reach.note(request, HttpResponse{200, "{}"});
    const std::scoped_lock held(lock);
    answered_noted = true;
    changed.notify_all();
  });
  timed_out.join();
  answered.join();

  EXPECT_TRUE(reach.reachable());
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace veltra
