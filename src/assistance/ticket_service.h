#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "base/log.h"
#include "platform/http.h"
#include "server/app_state.h"

namespace veltra {

constexpr Logger kTicketLog{"orvane_veltra_lib::commands::tickets"};

// The ticket service's JSON answer, or one sentence for the user. Nothing is retried. Blocks; any thread.
Result<Json> tickets_request(AppState& state, Method method, std::string_view path,
                             std::chrono::seconds timeout, const std::optional<Json>& body = std::nullopt);

}  // namespace veltra
