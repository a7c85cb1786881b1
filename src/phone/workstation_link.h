#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "base/side.h"
#include "platform/http_client.h"

namespace veltra {

// The phone app's end of the link. Every failure is a sentence for the user.
class WorkstationLink {
 public:
  // Takes only the address of a session on a private network, as a workstation's QR code carries it,
  // so that a stranger's code cannot draw a wearer's photos to the Internet.
  static Result<WorkstationLink> check_workstation_url(std::string_view text);

  // {ok, label, wearerId, side, protocols, expiresInSeconds}; the wearer is that of the workstation's file,
  // null when it does not know it.
  Result<Json> session_info(HttpClient& http) const;

  // {ok, error}, once the workstation has stored the photo. A photo that names its wearer is refused
  // unless the workstation's file is theirs. A photo sent again under the `key` it was first sent with is
  // filed once.
  Result<Json> send_photo(HttpClient& http, Side side, const std::string& label,
                          const std::optional<std::string>& wearer_id, const std::optional<std::string>& key,
                          std::string_view bytes) const;

 private:
  explicit WorkstationLink(std::string url) : url_(std::move(url)) {}

  std::string url_;
};

}  // namespace veltra
