#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include "base/log.h"
#include "platform/http.h"
#include "server/app_state.h"

// Requests to the shared-files service, and the sentences that its failures become.
namespace veltra {

constexpr Logger kShareLog{"orvane_veltra_lib::commands::shares"};
constexpr const char* kUnreadableShareAnswer = "Réponse illisible du serveur de l'assistance.";

struct ShareRequestError {
  std::string message;        // For the user.
  int status = 0;             // 0 when no answer was read.
  Json body;                  // Of a refusal, when it is JSON.
  bool another_user = false;  // Nothing was sent: the session is no longer that of the user asked for.
};

using ShareResult = std::expected<Json, ShareRequestError>;

// `path` begins with "/". Nothing is retried. Blocks; any thread.
ShareResult shares_request(AppState& state, Method method, std::string_view path,
                           const std::optional<Json>& body, std::chrono::seconds timeout);

// The two halves of it, for a caller that sends something else than JSON. With `user_key`, the request
// is made only while that user holds the session (an empty key: nobody).
std::expected<HttpRequest, ShareRequestError> signed_share_request(
    AppState& state, Method method, std::string_view path, std::chrono::seconds timeout,
    std::optional<std::string_view> user_key = {});
ShareResult read_share_answer(const HttpResponse& response);

}  // namespace veltra
