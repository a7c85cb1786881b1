/*
 * Reads headers and JSON from a request, builds JSON responses, and matches a request's method and
 * path against patterns with stars.
 */
#include "sandbox/http.h"

#include <algorithm>

#include "base/text.h"

namespace veltra::sandbox {

std::string Request::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

Json Request::json() const {
  return parse_json(body).value_or(nullptr);
}

Response json_response(const Json& body, int status) {
  return {.status = status, .body = dump_json(body)};
}

std::optional<std::vector<std::string>> match_path(std::string_view pattern, std::string_view path) {
  if (pattern == "**") return std::vector<std::string>{};
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) {
    return pattern == path ? std::optional(std::vector<std::string>{}) : std::nullopt;
  }
  // This also ensures that the path has at least `star` characters, without which substr() below
  // would throw.
  if (!path.starts_with(pattern.substr(0, star))) return std::nullopt;

  const std::size_t segment_end = std::min(path.find('/', star), path.size());
  for (std::size_t end = star; end <= segment_end; ++end) {
    if (auto rest = match_path(pattern.substr(star + 1), path.substr(end))) {
      // The recursion has already collected the later stars, so this one goes in front.
      rest->emplace(rest->begin(), path.substr(star, end - star));
      return rest;
    }
  }
  return std::nullopt;
}

bool matches(const Request& request, std::string_view method, std::string_view pattern) {
  return (method == "*" || method == request.method) && match_path(pattern, request.path);
}

}  // namespace veltra::sandbox
