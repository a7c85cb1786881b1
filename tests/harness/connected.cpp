/*
 * Signs in and runs commands in the background, so that a test can act while a request is held.
 */
#include "harness/connected.h"

namespace veltra {

Json Connected::sign_in(const sandbox::User& user, bool remember) {
  return workstation.call("orvane_login",
                          {{"username", user.username}, {"password", user.password}, {"remember", remember}});
}

std::future<Result<Json>> Connected::start(std::string command, Json args) {
  // The task uses this object, which must outlive it; the command and its arguments are moved in.
  return std::async(std::launch::async, [this, command = std::move(command), args = std::move(args)] {
    return workstation.try_call({command, args});
  });
}

std::future<Result<Json>> Connected::start_held(std::string command, Json args, const std::string& path,
                                                const std::string& method) {
  // Counted before the start: with two matching requests already logged, the wait is for a third.
  const std::size_t earlier = platform.requests(method, path).size();
  platform.inject({.method = method, .path = path, .hold = true});
  auto call = start(command, std::move(args));
  if (!platform.wait_for(method, path, earlier + 1))
    throw std::runtime_error(command + " did not ask " + path);
  return call;
}

}  // namespace veltra
