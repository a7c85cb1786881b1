#pragma once

#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace veltra::shell {

// The links that the program is opened by, at its start or through a second copy. They wait here until the
// page takes them, so that none is lost while it loads; "links-opened" tells it to. Window thread.
class DeepLinks {
 public:
  DeepLinks(std::string prefix, EventSink& events) : prefix_(std::move(prefix)), events_(events) {}

  // Keeps the arguments that begin with the prefix, in place of links that still wait. None without a prefix.
  void receive(const QStringList& arguments);

  std::vector<std::string> take() { return std::exchange(waiting_, {}); }

 private:
  const std::string prefix_;
  EventSink& events_;
  std::vector<std::string> waiting_;
};

}  // namespace veltra::shell
