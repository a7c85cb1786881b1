#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "sandbox/http.h"

// A service is one file of this folder: its handlers, and an add_<service>_routes that all_routes() calls.
namespace veltra::sandbox {

// Where each service stands under the sandbox's origin. The platform stands at the root.
constexpr std::string_view kAuthPrefix = "/auth";
constexpr std::string_view kSupportPrefix = "/support";  // Shared files and tickets.
constexpr std::string_view kUpdatePrefix = "/updates";

constexpr const char* kTokenPath = "/auth/realms/tavrelis_orvane_production/protocol/openid-connect/token";

// Thrown anywhere below a handler, to answer {"error": reason}. A handler checks before it changes anything.
struct Refusal {
  int status;
  std::string reason;
};

// Refuses with 400 unless the condition holds.
void require(bool condition, std::string_view reason);

// One request being served. Handlers run one at a time.
struct Exchange {
  const Request& request;
  std::vector<std::string> ids;  // What the route's "*" stand for.
  Json& state;                   // See records.h. Saved after any request but a GET.
  Instant now;
  std::string origin;
  std::filesystem::path uploads_dir;  // For bytes too many to keep in the state. May not exist yet.
  std::string user_id;                // Empty on an open route.

  const Json& user() const;
  bool is_staff() const;

  // A record of the state. Refuses with 404 one that is missing or belongs to another account.
  Json& find(const char* collection, const std::string& id) const;
  bool can_see(const Json& record) const;

  // Refuses anything but a JSON object that is sent as such.
  Json body() const;

  // Also refuses other keys than these.
  Json body(std::initializer_list<std::string_view> keys) const;
};

struct Route {
  std::string method;
  std::string path;  // See match_path.
  Response (*handler)(Exchange&);
  bool open = false;  // Needs no access token.
};

using Routes = std::vector<Route>;

void add_identity_routes(Routes& routes);
void add_update_routes(Routes& routes);
void add_account_routes(Routes& routes);
void add_wearer_routes(Routes& routes);
void add_file_routes(Routes& routes);
void add_topography_routes(Routes& routes);
void add_note_routes(Routes& routes);
void add_share_routes(Routes& routes);
void add_ticket_routes(Routes& routes);

std::string issue_access_token(Json& state, const std::string& user_id, Instant now);

// The id of the user whose access token the request bears. Refuses with 401.
std::string authenticate(const Exchange& exchange);

// Runs the route of a request and turns a refusal into its answer.
Response serve(const Request& request, Json& state, Instant now, std::string origin,
               std::filesystem::path uploads_dir);

}  // namespace veltra::sandbox
