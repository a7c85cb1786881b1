#pragma once

#include "platform/http_client.h"

// The exchange with the identity server, an OpenID Connect server.
namespace veltra {

struct KeycloakTokenResponse {
  std::string access_token;
  std::optional<std::string> refresh_token;
  std::uint64_t expires_in = 0;  // Seconds.

  // In Unix seconds: 30 seconds early, so that a token does not run out on its way.
  std::int64_t expires_at(std::int64_t now) const;
};

struct TokenError {
  enum class Kind { InvalidGrant, Network, Server };

  Kind kind;
  std::string description;

  bool is_refusal() const { return kind == Kind::InvalidGrant; }

  std::string technical_text() const;       // For the journal.
  std::string login_error_message() const;  // For the user.
  std::string_view error_kind() const;      // For the pages' code.
};

using TokenResult = std::expected<KeycloakTokenResponse, TokenError>;

NamedValues password_grant(std::string username, std::string password);
NamedValues refresh_grant(std::string refresh_token);

TokenResult request_token(HttpClient& http, std::string_view auth_base, const NamedValues& grant);

// What an answer of the token endpoint means.
TokenResult read_token_response(const HttpResponse& answer);

}  // namespace veltra
