#include "platform/reach.h"

namespace veltra {
namespace {

// An empty base reaches nothing, so it holds no URL.
bool is_under(const std::string& url, const std::string& base) {
  if (base.empty() || !url.starts_with(base)) return false;
  return url.size() == base.size() || url[base.size()] == '/' || url[base.size()] == '?';
}

}  // namespace

PlatformReach::PlatformReach(std::string api_base, std::string auth_base, std::function<void(bool)> on_change)
    : api_base_(std::move(api_base)), auth_base_(std::move(auth_base)), on_change_(std::move(on_change)) {}

bool PlatformReach::is_platform(const std::string& url) const {
  return is_under(url, api_base_) || is_under(url, auth_base_);
}

void PlatformReach::note(const HttpRequest& request, const HttpResult& result) {
  if (!result && result.error().kind == HttpError::Kind::Unusable) return;
  if (!is_platform(request.url)) return;
  const bool answered = result.has_value();
  // One turn is told at a time, in the order they are noted: two exchanges ending together must not
  // leave the pages with the earlier one's news.
  const std::scoped_lock telling(telling_);
  if (reachable_.exchange(answered) != answered && on_change_) on_change_(answered);
}

}  // namespace veltra
