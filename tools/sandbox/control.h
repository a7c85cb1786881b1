#pragma once

#include "sandbox/sandbox.h"

namespace veltra::sandbox {

// Lets another process drive a sandbox, from a port of its own that no fault touches. An operation is
// a POST to "/<name>" of a JSON object; control.cpp holds their table.
class Control {
 public:
  explicit Control(Sandbox& sandbox);

  std::string origin() const { return server_.origin(); }

 private:
  HttpServer server_;
};

}  // namespace veltra::sandbox
