#pragma once

#include <future>

#include "harness/workstation.h"
#include "sandbox/sandbox.h"

namespace veltra {

// A workstation and the services that it talks to. Nobody is signed in at first.
struct Connected {
  // The reply of the sign-in.
  Json sign_in(const sandbox::User& user = sandbox::kOptician, bool remember = false);

  // Runs a command on a thread of its own.
  std::future<Result<Json>> start(std::string command, Json args = Json::object());

  // The same, returning once its request for `path` is served. The answer waits for platform.release().
  std::future<Result<Json>> start_held(std::string command, Json args, const std::string& path,
                                       const std::string& method = "*");

  sandbox::Sandbox platform;
  Workstation workstation{platform.services()};
};

}  // namespace veltra
