/*
 * Fills in requests by chained calls: with_json and with_form encode their value and hand it to
 * with_body, which sets the body and its Content-Type together.
 */
#include "platform/http.h"

#include "base/encoding.h"
#include "base/text.h"

namespace veltra {

HttpRequest& HttpRequest::with_header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

HttpRequest& HttpRequest::with_bearer(std::string_view token) {
  return with_header("Authorization", "Bearer " + std::string(token));
}

// Meant for one call per request: a second call would replace the body, yet add another
// Content-Type beside the first, since with_header only appends.
HttpRequest& HttpRequest::with_body(std::string bytes, std::string content_type) {
  body = std::move(bytes);
  return with_header("Content-Type", std::move(content_type));
}

HttpRequest& HttpRequest::with_json(const Json& value) {
  return with_body(dump_json(value), "application/json");
}

HttpRequest& HttpRequest::with_form(const NamedValues& fields) {
  return with_body(url_encode(fields), "application/x-www-form-urlencoded");
}

// Keeps the order of the fields, and sends a repeated name each time.
std::string url_encode(const NamedValues& fields) {
  std::vector<std::string> pairs;
  for (const auto& [name, value] : fields)
    pairs.push_back(percent_encode(name) + "=" + percent_encode(value));
  return join(pairs, "&");
}

}  // namespace veltra
