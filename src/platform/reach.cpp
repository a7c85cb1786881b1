#include "platform/reach.h"

#include <algorithm>

namespace veltra {
namespace {

// An empty base reaches nothing, so it holds no URL.
bool is_under(const std::string& url, const std::string& base) {
  if (base.empty() || !url.starts_with(base)) return false;
  return url.size() == base.size() || url[base.size()] == '/' || url[base.size()] == '?';
}

bool carries_token(const HttpRequest& request) {
  return std::ranges::any_of(request.headers, [](const auto& header) {
    return header.first == "Authorization" && header.second.starts_with("Bearer ");
  });
}

}  // namespace

PlatformReach::PlatformReach(std::string api_base, std::string auth_base,
                             std::function<void(State)> on_change)
    : api_base_(std::move(api_base)), auth_base_(std::move(auth_base)), on_change_(std::move(on_change)) {}

void PlatformReach::note(const HttpRequest& request, const HttpResult& result) {
  if (!result && result.error().kind == HttpError::Kind::Unusable) return;
  const bool to_api = is_under(request.url, api_base_);
  if (!to_api && !is_under(request.url, auth_base_)) return;
  // One turn is told at a time, in the order they are noted: two exchanges ending together must not
  // leave the pages with the earlier one's news.
  const std::scoped_lock telling(telling_);
  State after{.reachable = result.has_value(), .session_refused = session_refused_.load()};
  if (result && to_api && carries_token(request)) after.session_refused = result->status == 401;
  turn_to(after);
}

void PlatformReach::note_session_ended() {
  const std::scoped_lock telling(telling_);
  turn_to({.reachable = reachable_.load(), .session_refused = true});
}

void PlatformReach::turn_to(State after) {
  const State before{reachable_.exchange(after.reachable), session_refused_.exchange(after.session_refused)};
  if (after != before && on_change_) on_change_(after);
}

}  // namespace veltra
