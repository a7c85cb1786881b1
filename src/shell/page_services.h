#pragma once

#include "commands/arguments.h"
#include "commands/reply.h"
#include "config/services.h"

namespace veltra::shell {

class DeepLinks;
class Window;

// What the pages ask of the desktop itself: dialogs, links, the clipboard, closing. Window thread.
class PageServices {
 public:
  PageServices(Window& window, DeepLinks& links, const Services& services)
      : window_(window), links_(links), services_(services) {}

  Reply run(const Call& call);

  bool restart_requested() const { return restart_requested_; }

 private:
  Reply describe(JsonView args);
  Reply open_url(JsonView args);
  Reply pick_files(JsonView args);
  Reply pick_folder(JsonView args);
  Reply write_clipboard(JsonView args);
  Reply take_links(JsonView args);
  Reply restart(JsonView args);
  Reply ready_to_close(JsonView args);

  Window& window_;
  DeepLinks& links_;
  const Services& services_;
  bool restart_requested_ = false;
};

}  // namespace veltra::shell
