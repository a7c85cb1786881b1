#pragma once

#include "base/clock.h"
#include "base/side.h"
#include "platform/retry.h"

namespace veltra {

// The platform's REST API, as the bearer of one access token sees it. Made for one command by
// Auth::api; it never refreshes the token. Any thread.
//
//   ASSIGN_OR_RETURN(const Api api, state.auth.api());
//   const HttpResult answer = api.send(api.request(Method::Put, link, 15s).with_json(lens));
class Api {
 public:
  Api(HttpClient& http, Clock& clock, std::string api_base, std::string token)
      : http_(http), clock_(clock), api_base_(std::move(api_base)), token_(std::move(token)) {}

  const std::string& token() const { return token_; }

  // An authorised request for a path or a link of the platform. With a link that join_link refuses,
  // sending it fails as a network failure would.
  HttpRequest request(Method method, std::string_view link, std::chrono::seconds timeout) const;

  HttpResult send(const HttpRequest& request) const { return http_.send(request); }
  HttpResult get(std::string_view link, std::chrono::seconds timeout) const;
  Result<HttpResponse> send_with_retry(std::string_view label, const HttpRequest& request) const;
  HttpResult send_retrying(std::string_view label, const HttpRequest& request) const;

  // One attempt. Fails with "délai dépassé", "erreur réseau", "HTTP <status>" or "réponse invalide".
  Result<Json> get_json(std::string_view link, std::chrono::seconds timeout) const;

  // The status with which the platform itself turned down a request that get_json failed with; none when
  // it did not answer, a gateway lost its answer, or it answered what is not JSON.
  static std::optional<int> refusal_in(std::string_view get_json_error);

  // A file's record, with retries.
  Result<Json> fetch_file_data(std::string_view file_id) const;

  // The checked identifier of a file's eye.
  Result<std::string> find_eye_id(std::string_view file_id, Side side) const;

 private:
  HttpClient& http_;
  Clock& clock_;
  std::string api_base_;
  std::string token_;
};

}  // namespace veltra
