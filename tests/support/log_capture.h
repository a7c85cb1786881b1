#pragma once

#include <memory>
#include <sstream>

#include "base/log.h"

namespace veltra {

// Collects what the journal would hold, for as long as it lives.
class LogCapture {
 public:
  LogCapture() { install_log(LogFilter(), {.journal = lines_}); }
  ~LogCapture() { install_log(LogFilter(), {}); }

  // Call when no other thread is logging.
  std::string text() const { return lines_->str(); }

 private:
  std::shared_ptr<std::ostringstream> lines_ = std::make_shared<std::ostringstream>();
};

}  // namespace veltra
