/*
 * Keeps support tickets, which a whole account can read but only their reporter can continue.
 * Creation checks the body, looks for an earlier ticket with the same client id and then adds the
 * members that the sandbox itself decides. Every answer about a ticket goes through
 * ticket_summary, which shapes the record for the user who asks. Messages are appended to the
 * record and move its updatedAt.
 */
#include "base/encoding.h"
#include "sandbox/records.h"
#include "sandbox/services/threads.h"
#include "sandbox/support_desk.h"

namespace veltra::sandbox {
namespace {

Json ticket_summary(const Exchange& exchange, const Json& ticket) {
  Json summary = ticket;
  // The summary starts as a full copy, so a member newly added to the record is shown to clients
  // unless it is listed here.
  for (const char* key : {"account", "user", "context", "attachments", "messages"}) summary.erase(key);
  const Json& messages = ticket.at("messages");
  const bool mine = ticket.at("user") == exchange.user_id;
  summary.update({{"mine", mine},
                  {"unread", mine && ticket.at("unread") == true},
                  {"appVersion", ticket.at("context").at("appVersion")},
                  {"attachmentCount", JsonView(ticket)["attachments"].items().size()},
                  {"messageCount", messages.size()},
                  {"lastMessageAt", messages.empty() ? Json() : messages.back().at("createdAt")}});
  return summary;
}

Response list_tickets(Exchange& exchange) {
  answer_due_support_requests(exchange.state, exchange.now);
  Json list = Json::array();
  for (const Json* ticket : visible_records(exchange, "tickets")) {
    list.push_back(ticket_summary(exchange, *ticket));
  }
  return json_response(list);
}

Response read_ticket(Exchange& exchange) {
  Json& ticket = exchange.find("tickets", exchange.ids[0]);
  // Done before the summary is made, so the reporter's answer already says that it is read. A
  // colleague's visit leaves the flag alone.
  if (ticket["user"] == exchange.user_id) ticket["unread"] = false;
  Json document = ticket_summary(exchange, ticket);
  document["messages"] = ticket["messages"];
  // Only the names go out, not the picture data. Without screenshots the member is absent, since
  // ticket_summary has erased it.
  for (const JsonView screenshot : JsonView(ticket)["attachments"].items()) {
    document["attachments"].push_back({{"name", screenshot["name"].json()}});
  }
  return json_response(document);
}

void check_ticket(JsonView ticket) {
  const std::string type = required_text(ticket, "type");
  require(type == "bug" || type == "idea" || type == "question", "unknown type");
  // A bug may leave its severity out, but an idea or a question that carries one is refused.
  require(type == "bug" || !ticket["severity"].exists(), "only a bug has a severity");
  required_text(ticket, "title");
  required_text(ticket, "description");
  required_text(ticket["context"], "appVersion");
  for (const JsonView screenshot : ticket["attachments"].items()) {
    required_text(screenshot, "name");
    require(required_text(screenshot, "mimeType").starts_with("image/"), "a screenshot is a picture");
    // Decoded only as a check; the record keeps the base64 text as it was sent.
    require(from_base64(required_text(screenshot, "data")).has_value(), "data is not base64");
  }
}

Response create_ticket(Exchange& exchange) {
  Json ticket = exchange.body({"clientId", "type", "title", "description", "severity", "screen", "fileRef",
                               "context", "attachments"});
  check_ticket(ticket);
  if (const Json* known = find_by_client_id(exchange.state["tickets"], required_text(ticket, "clientId"))) {
    // Stricter than for shares: a client id used by a colleague in the same account is a conflict
    // too.
    if (known->at("user") != exchange.user_id) throw Refusal{409, "another user's ticket"};
    return json_response(ticket_summary(exchange, *known));
  }

  const std::string id = next_id(exchange.state, "t");
  // The key list in body has refused these names from the client, so the owner, status and dates
  // come from here alone. The reference is counted before the ticket joins the collection.
  ticket.update({{"id", id},
                 {"reference", next_reference(exchange.state, "tickets", "T")},
                 {"account", exchange.user().at("account")},
                 {"user", exchange.user_id},
                 {"reporterName", exchange.user().at("displayName")},
                 {"status", "new"},
                 {"unread", false},
                 {"createdAt", format_utc(exchange.now)},
                 {"updatedAt", format_utc(exchange.now)},
                 {"messages", Json::array()}});
  exchange.state["tickets"][id] = ticket;
  return json_response(ticket_summary(exchange, ticket), 201);
}

Response add_message(Exchange& exchange) {
  Json& ticket = exchange.find("tickets", exchange.ids[0]);
  // find lets colleagues and staff through, so this is what keeps them from writing in the
  // reporter's name.
  if (ticket["user"] != exchange.user_id) throw Refusal{403, "another user's ticket"};
  Json message = exchange.body({"clientId", "body"});
  required_text(message, "body");
  if (const Json* known = find_by_client_id(ticket["messages"], required_text(message, "clientId"))) {
    // A message sent again is answered as stored, and updatedAt does not move.
    return json_response(*known);
  }
  // One text serves both members, so updatedAt equals the createdAt of the message just added.
  const std::string now = format_utc(exchange.now);
  message.update({{"id", next_id(exchange.state, "m")}, {"author", "reporter"}, {"createdAt", now}});
  ticket["messages"].push_back(message);
  ticket["updatedAt"] = now;
  return json_response(message, 201);
}

}  // namespace

void add_ticket_routes(Routes& routes) {
  const std::string tickets = std::string(kSupportPrefix) + "/api/tickets";
  routes.push_back({"GET", tickets, list_tickets});
  routes.push_back({"POST", tickets, create_ticket});
  routes.push_back({"GET", tickets + "/*", read_ticket});
  routes.push_back({"POST", tickets + "/*/messages", add_message});
}

}  // namespace veltra::sandbox
