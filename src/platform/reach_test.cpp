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

  PlatformReach reach("http://127.0.0.1:1/api", "http://127.0.0.1:1/auth", [&](PlatformReach::State news) {
    const bool reachable = news.reachable;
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

// A token the platform's API refuses before its time is a session it ended: the sidebar must not go on
// saying "connecté". Only an answer to a request that carried the token says so, either way.
TEST(PlatformReach, TellsASessionThePlatformRefused) {
  std::vector<PlatformReach::State> told;
  PlatformReach reach("http://127.0.0.1:1/api", "http://127.0.0.1:1/auth",
                      [&](PlatformReach::State news) { told.push_back(news); });
  HttpRequest with_token{.url = "http://127.0.0.1:1/api/wearers/w1"};
  with_token.with_bearer("jeton");
  const HttpRequest grant{.method = Method::Post, .url = "http://127.0.0.1:1/auth/realms/r/token"};
  const HttpRequest other_service{.url = "http://127.0.0.1:2/tickets"};
  const HttpResponse refused{401, ""};

  const struct {
    const HttpRequest& request;
    HttpResult result;
    bool reachable;
    bool session_refused;
  } steps[] = {
      {with_token, refused, true, true},
      {grant, refused, true, true},  // the identity server's 401 is a refused grant
      {other_service, HttpResponse{200, "{}"}, true, true},
      {with_token, std::unexpected(HttpError{HttpError::Kind::Timeout, "timeout"}), false, true},
      {with_token, HttpResponse{404, ""}, true, false},  // an answer about the resource: the token was taken
      {with_token, refused, true, true},
      {with_token, HttpResponse{200, "{}"}, true, false},
  };
  for (const auto& [request, result, reachable, session_refused] : steps) {
    reach.note(request, result);
    EXPECT_EQ(reach.reachable(), reachable) << request.url;
    EXPECT_EQ(reach.session_refused(), session_refused) << request.url;
  }
  using State = PlatformReach::State;
  EXPECT_EQ(told,
            (std::vector<State>{{true, true}, {false, true}, {true, false}, {true, true}, {true, false}}));
}

}  // namespace
}  // namespace veltra
