/*
 * Takes one request to its answer: serve builds the Exchange, and run_route finds the route,
 * authenticates the caller unless the route is open, and calls the handler. The helpers that
 * handlers use rest on that order, since user, is_staff, can_see and find need the user_id that is
 * set there. A Refusal or a standard exception thrown on the way becomes a JSON error.
 */
#include "sandbox/services/routes.h"

#include <algorithm>

namespace veltra::sandbox {
namespace {

Routes all_routes() {
  Routes routes;
  add_identity_routes(routes);
  add_update_routes(routes);
  add_account_routes(routes);
  add_wearer_routes(routes);
  add_file_routes(routes);
  add_topography_routes(routes);
  add_note_routes(routes);
  add_share_routes(routes);
  add_ticket_routes(routes);
  return routes;
}

Response run_route(Exchange& exchange) {
  static const Routes routes = all_routes();
  // The first route that fits both method and path wins, so a known path with another method also
  // ends in 404.
  for (const Route& route : routes) {
    if (route.method != exchange.request.method) continue;
    auto ids = match_path(route.path, exchange.request.path);
    if (!ids) continue;
    exchange.ids = *std::move(ids);
    if (!route.open) exchange.user_id = authenticate(exchange);
    return route.handler(exchange);
  }
  throw Refusal{404, "no such route"};
}

}  // namespace

void require(bool condition, std::string_view reason) {
  if (!condition) throw Refusal{400, std::string(reason)};
}

const Json& Exchange::user() const {
  return state.at("users").at(user_id);
}

bool Exchange::is_staff() const {
  return user().at("role") == "tavrelis";
}

Json& Exchange::find(const char* collection, const std::string& id) const {
  Json& records = state[collection];
  // contains comes first because operator[] would add an empty record under an unknown id. A
  // hidden record is refused exactly like a missing one.
  if (!records.contains(id) || !can_see(records[id])) throw Refusal{404, "not found"};
  return records[id];
}

bool Exchange::can_see(const Json& record) const {
  return is_staff() || JsonView(record)["account"].json() == user().at("account");
}

Json Exchange::body() const {
  if (!request.header("content-type").starts_with("application/json")) throw Refusal{415, "JSON expected"};
  Json document = request.json();
  require(document.is_object(), "an object is expected");
  return document;
}

Json Exchange::body(std::initializer_list<std::string_view> keys) const {
  Json document = body();
  for (const auto& member : document.items()) {
    // Only surplus keys are refused, not absent ones; an empty list therefore demands an empty
    // object.
    require(std::ranges::count(keys, member.key()) == 1, "unknown key " + member.key());
  }
  return document;
}

Response serve(const Request& request, Json& state, Instant now, std::string origin,
               std::filesystem::path uploads_dir) {
  Exchange exchange{.request = request,
                    .state = state,
                    .now = now,
                    .origin = std::move(origin),
                    .uploads_dir = std::move(uploads_dir)};
  try {
    return run_route(exchange);
  } catch (const Refusal& refusal) {
    // Changes made to the state before the throw are not undone here.
    return json_response({{"error", refusal.reason}}, refusal.status);
  } catch (const std::exception& error) {
    return json_response({{"error", error.what()}}, 500);
  }
}

}  // namespace veltra::sandbox
