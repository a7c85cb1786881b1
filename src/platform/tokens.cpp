/*
 * Builds the form fields of a sign-in or a refresh, posts them to the token endpoint and turns the
 * answer into either tokens or a `TokenError`. `request_token` deals with the transport and leaves
 * the meaning of the answer to `read_token_response`, which looks at the status before it decodes
 * a body. The error then words itself in three ways: for the journal, for the user and for the
 * pages' code.
 */
#include "platform/tokens.h"

#include <algorithm>
#include <limits>
#include <set>

#include "base/result.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kTokenPath = "/realms/tavrelis_orvane_production/protocol/openid-connect/token";
constexpr const char* kClientId = "frontend";

// An access token, a refresh token and an identity token, each of a few kilobytes.
constexpr std::size_t kMaxTokenAnswerBytes = 256 << 10;

// The parser would silently keep the last value.
bool repeats_a_key(std::string_view object_text) {
  std::set<Json> keys;
  bool repeated = false;
  const auto note_key = [&](int depth, Json::parse_event_t event, const Json& key) {
    // Depth 1 is the outermost object: in `{"a":1,"b":{"a":2}}` the inner `a` is not counted,
    // while `{"a":1,"a":2}` is caught.
    if (depth == 1 && event == Json::parse_event_t::key) repeated |= !keys.insert(key).second;
    return true;
  };
  // The parsed value is dropped, as this run serves the callback alone; `decode_tokens` has
  // already turned away text that does not parse.
  std::ignore = Json::parse(object_text, note_key, /*allow_exceptions=*/false);
  return repeated;
}

// The failure's text never quotes the body, which holds tokens.
Result<KeycloakTokenResponse> decode_tokens(const HttpResponse& answer) {
  const std::optional<Json> body = answer.json();
  if (!body) return fail(answer.body_error.value_or("JSON illisible"));
  if (repeats_a_key(answer.body)) return fail("cle en double");

  const JsonView reply(*body);
  if (!reply["access_token"].text()) return fail("access_token illisible");
  // An absent or null refresh token is accepted and stays empty; a number or an object in its
  // place is an error.
  if (!reply["refresh_token"].is_null_or_absent() && !reply["refresh_token"].text()) {
    return fail("refresh_token illisible");
  }
  // Turns away -1 and 1.5, which the conversion to an unsigned count below would otherwise
  // distort.
  if (!reply["expires_in"].json().is_number_unsigned()) return fail("expires_in illisible");
  return KeycloakTokenResponse{*reply["access_token"].text(), reply["refresh_token"].text(),
                               reply["expires_in"].json().get<std::uint64_t>()};
}

TokenError token_error_from_response(const HttpResponse& answer) {
  // An unreadable body, such as an HTML page, counts as null, so the message is just `HTTP 502`.
  const Json body = answer.json().value_or(Json());
  const std::string error = JsonView(body)["error"].text_or("");
  if (error == "invalid_grant" && (answer.status == 400 || answer.status == 401)) {
    return {TokenError::Kind::InvalidGrant};
  }
  return {TokenError::Kind::Server,
          fmt::format("HTTP {}{}{}", answer.status, error.empty() ? "" : " ", error)};
}

}  // namespace

std::int64_t KeycloakTokenResponse::expires_at(std::int64_t now) const {
  constexpr std::uint64_t kMargin = 30;
  constexpr std::uint64_t kLongest = std::numeric_limits<std::int64_t>::max() / 2;
  // The clamp comes first so that the unsigned subtraction cannot wrap: 300 gives now + 270, while
  // 10 is raised to 30 and gives now itself. The upper bound, half the signed range, leaves room
  // to add `now`.
  return now + static_cast<std::int64_t>(std::clamp(expires_in, kMargin, kLongest) - kMargin);
}

std::string TokenError::technical_text() const {
  if (is_refusal()) return "invalid_grant";
  return (kind == Kind::Network ? "reseau: " : "serveur: ") + description;
}

std::string TokenError::login_error_message() const {
  if (is_refusal()) return "Identifiants incorrects";
  if (kind == Kind::Network) return "Serveur Orvane injoignable — vérifiez votre connexion";
  return fmt::format("Serveur Orvane indisponible ({}) — réessayez plus tard", description);
}

std::string_view TokenError::error_kind() const {
  if (is_refusal()) return "invalid_credentials";
  return kind == Kind::Network ? "network" : "server";
}

NamedValues password_grant(std::string username, std::string password) {
  return {{"grant_type", "password"},
          {"client_id", kClientId},
          {"scope", "openid"},
          {"username", std::move(username)},
          {"password", std::move(password)}};
}

NamedValues refresh_grant(std::string refresh_token) {
  return {
      {"grant_type", "refresh_token"}, {"client_id", kClientId}, {"refresh_token", std::move(refresh_token)}};
}

TokenResult request_token(HttpClient& http, std::string_view auth_base, const NamedValues& grant) {
  HttpRequest request{Method::Post, fmt::format("{}{}", auth_base, kTokenPath), 15s};
  request.idempotent = true;  // A grant creates nothing, so it may take a kept connection.
  request.max_body = kMaxTokenAnswerBytes;
  const HttpResult answer = http.send(request.with_form(grant));
  // Network means that no HTTP answer came at all; a 500 goes on to the reader and ends as a
  // server fault.
  if (!answer) return std::unexpected(TokenError{TokenError::Kind::Network, answer.error().description});
  return read_token_response(*answer);
}

TokenResult read_token_response(const HttpResponse& answer) {
  if (!answer.ok()) return std::unexpected(token_error_from_response(answer));
  Result<KeycloakTokenResponse> tokens = decode_tokens(answer);
  if (!tokens) {
    return std::unexpected(TokenError{TokenError::Kind::Server, "reponse token invalide: " + tokens.error()});
  }
  return *std::move(tokens);
}

}  // namespace veltra
