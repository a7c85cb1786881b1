/*
 * Turns paths and links of the platform into authorised requests, sends them once or with retries,
 * and reads the answers as JSON. The failure texts of get_json are also data: refusal_in reads the
 * status back out of them, so the two must change together.
 */
#include "platform/api.h"

#include <charconv>

#include "platform/links.h"

namespace veltra {

using namespace std::chrono_literals;

HttpRequest Api::request(Method method, std::string_view link, std::chrono::seconds timeout) const {
  HttpRequest request{method, join_link(api_base_, link).value_or(""), timeout};
  request.with_bearer(token_);
  return request;
}

HttpResult Api::get(std::string_view link, std::chrono::seconds timeout) const {
  return send(request(Method::Get, link, timeout));
}

Result<HttpResponse> Api::send_with_retry(std::string_view label, const HttpRequest& request) const {
  // The namespace is spelled out because the bare name would find this member function, which
  // hides the free one.
  return veltra::send_with_retry(http_, clock_, label, request);
}

HttpResult Api::send_retrying(std::string_view label, const HttpRequest& request) const {
  return veltra::send_retrying(http_, clock_, label, request);
}

Result<Json> Api::get_json(std::string_view link, std::chrono::seconds timeout) const {
  const HttpResult answer = get(link, timeout);
  if (!answer) return fail(answer.error().timed_out() ? "délai dépassé" : "erreur réseau");
  // refusal_in parses this text, so its prefix and bare number are a contract.
  if (!answer->ok()) return fail("HTTP {}", answer->status);
  std::optional<Json> value = answer->json();
  if (!value) return fail("réponse invalide");
  return *std::move(value);
}

// "HTTP 404" gives 404, while "délai dépassé" gives nothing for want of the prefix.
std::optional<int> Api::refusal_in(std::string_view get_json_error) {
  constexpr std::string_view kPrefix = "HTTP ";
  if (!get_json_error.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = get_json_error.substr(kPrefix.size());
  int status = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), status);
  // from_chars stops quietly at the first character that is no digit: "404x" would parse as 404,
  // so the end is checked too.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (HttpResponse::is_gateway_loss(status)) return std::nullopt;
  return status;
}

Result<Json> Api::fetch_file_data(std::string_view file_id) const {
  const HttpRequest read = request(Method::Get, fmt::format("/files/{}", file_id), 10s);
  ASSIGN_OR_RETURN(const HttpResponse answer, send_with_retry("fetch_file_data", read));
  if (!answer.ok()) return fail("Dossier introuvable");
  std::optional<Json> file = answer.json();
  if (!file) return fail("Erreur parsing");
  return *std::move(file);
}

Result<std::string> Api::find_eye_id(std::string_view file_id, Side side) const {
  ASSIGN_OR_RETURN(const Json file, fetch_file_data(file_id));
  std::string eye_id = id_of_link(find_link(file, side, "eye"));
  if (eye_id.empty()) return fail("Oeil introuvable dans le dossier");
  // The identifier is cut out of a link in the answer, so it is checked before callers get it.
  RETURN_IF_ERROR(validate_href_id(eye_id, "eye_id"));
  return eye_id;
}

}  // namespace veltra
