/*
 * Issues the sandbox's bearer tokens and tells whose they are. A login by password or refresh
 * token goes through grant_tokens, which finds the user and then answers with a new token of both
 * kinds. The tokens live in the state, one collection per kind, keyed by the token itself and
 * holding its user and expiry. On later requests authenticate looks the access token up there.
 */
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "sandbox/services/routes.h"

namespace veltra::sandbox {
namespace {

constexpr std::int64_t kRefreshSeconds = 30 * 24 * 3600;

// A grant is dead from the second it names: one issued at 1000 for 300 seconds still holds at 1299
// and is refused at 1300.
bool has_expired(const Json& grant, Instant now) {
  return grant.at("expiresAt").get<std::int64_t>() <= unix_seconds(now);
}

std::string issue(Json& state, const char* kind, const std::string& user_id, Instant now,
                  std::int64_t seconds) {
  auto& tokens = state[kind].get_ref<Json::object_t&>();
  // Each issue also clears out the expired tokens of the same kind, so that they do not pile up in
  // the state.
  std::erase_if(tokens, [&](const auto& token) { return has_expired(token.second, now); });
  const std::string token = to_hex(random_bytes(24));
  tokens[token] = {{"user", user_id}, {"expiresAt", unix_seconds(now) + seconds}};
  return token;
}

std::optional<std::string> holder(const Exchange& exchange, const char* kind, std::string_view token) {
  const JsonView grant = JsonView(exchange.state)[kind][token];
  if (!grant.exists() || has_expired(grant.json(), exchange.now)) return std::nullopt;
  return grant["user"].text();
}

std::string user_of_password(const Exchange& exchange, const Fields& form) {
  const auto name = find_field(form, "username");
  const auto password = find_field(form, "password");
  require(name && password, "invalid_request");
  require(find_field(form, "scope") == "openid", "invalid_scope");
  for (const Json& user : exchange.state.at("users")) {
    // Only the typed name is lowered, so an email must stand in lower case in the state to be
    // found.
    if (user.at("email") == to_lower(*name) && user.at("password") == *password) {
      return user.at("id").get<std::string>();
    }
  }
  throw Refusal{401, "invalid_grant"};
}

std::string user_of_refresh_token(const Exchange& exchange, const Fields& form) {
  const auto user_id = holder(exchange, "refreshTokens", find_field(form, "refresh_token").value_or(""));
  require(user_id.has_value(), "invalid_grant");
  return *user_id;
}

Response grant_tokens(Exchange& exchange) {
  require(exchange.request.header("content-type").starts_with("application/x-www-form-urlencoded"),
          "invalid_request");
  const Fields form = parse_fields(exchange.request.body);
  if (find_field(form, "client_id") != "frontend") throw Refusal{401, "invalid_client"};
  const auto grant = find_field(form, "grant_type");
  require(grant == "password" || grant == "refresh_token", "unsupported_grant_type");

  const std::string user_id =
      grant == "password" ? user_of_password(exchange, form) : user_of_refresh_token(exchange, form);
  Json& state = exchange.state;
  return json_response(
      {{"access_token", issue_access_token(state, user_id, exchange.now)},
       {"refresh_token", issue(state, "refreshTokens", user_id, exchange.now, kRefreshSeconds)},
       {"expires_in", state.at("tokenLifetime")},
       {"token_type", "Bearer"}});
}

}  // namespace

std::string issue_access_token(Json& state, const std::string& user_id, Instant now) {
  return issue(state, "accessTokens", user_id, now, state.at("tokenLifetime").get<std::int64_t>());
}

// A missing header, another scheme and an unknown or expired token all end in the same 401.
std::string authenticate(const Exchange& exchange) {
  constexpr std::string_view kScheme = "Bearer ";
  const std::string header = exchange.request.header("authorization");
  if (header.starts_with(kScheme)) {
    if (auto user_id = holder(exchange, "accessTokens", header.substr(kScheme.size()))) return *user_id;
  }
  throw Refusal{401, "invalid_token"};
}

void add_identity_routes(Routes& routes) {
  // Open, because a client that asks for its first token has none to show.
  routes.push_back({"POST", kTokenPath, grant_tokens, /*open=*/true});
}

}  // namespace veltra::sandbox
