#pragma once

#include <optional>
#include <string>

#include "base/files.h"

namespace veltra::shell {

// In logical pixels, without the frame.
struct WindowSize {
  int width;
  int height;
};

// What tells one program's shell from another's. The defaults are the workstation's.
struct Options {
  std::string page = "index.html";
  std::string title = "Orvane Veltra";
  WindowSize size{1320, 860};
  WindowSize minimum_size{1040, 680};

  // One copy runs for each key and data folder.
  std::string instance_key = "com.tavrelis.quillmere";
  fs::path data_dir;
  std::string credential_service = "quillmere-orvane";

  // Appended to the web view's user agent.
  std::string user_agent_suffix;
  // Lets the pages film with the camera.
  bool allows_camera = false;
  // Arguments that begin with it are links for the pages. Empty when the program opens none.
  std::string link_prefix;

  // Prints into this PDF file instead of asking for a printer.
  std::optional<fs::path> print_to;
};

}  // namespace veltra::shell
