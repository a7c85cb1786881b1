/*
 * Carries the ticket commands to the ticket service and wraps each result under the key the caller
 * expects. Input is validated or built into a body before a request is made, and a failure comes
 * back as a message. What is posted, a ticket or a message, passes through `confirmed` before it
 * is reported as sent. The ticket context is produced without a request from here.
 */
#include "assistance/client_context.h"
#include "assistance/payloads.h"
#include "assistance/ticket_service.h"
#include "base/identifier.h"
#include "base/text.h"
#include "commands/areas.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

Json ticket_reply(const char* key, Result<Json> result) {
  return result ? success({{key, *std::move(result)}}) : failure(result.error());
}

// What the service created is confirmed only by an answer that names it, and the ticket by the reference the
// fitter is given. Sent again, the same client id is received once.
Result<Json> confirmed(Result<Json> created, std::initializer_list<const char*> names) {
  // A failed request keeps its own error instead of the one about confirmation.
  if (!created) return created;
  for (const char* name : names) {
    // The names are checked in order and the first blank or absent one ends the check. For a new
    // ticket, an answer with an id but no reference fails at "reference", and that name is logged.
    if (trim(JsonView(*created)[name].text_or("")).empty()) {
      kTicketLog.warn("Tickets : reponse sans confirmation", {{"missing", name}});
      return fail(
          "Le serveur des tickets n'a pas confirmé l'envoi : renvoyez-le, il ne sera reçu qu'une fois.");
    }
  }
  return created;
}

Reply get_ticket_context(AppState&) {
  return client_context();
}

Reply get_tickets(AppState& state) {
  Result<Json> tickets = tickets_request(state, Method::Get, "/api/tickets", 20s);
  // A successful answer that is not a list becomes an empty one, so the caller receives an array
  // under "tickets"; a failure stays a failure.
  if (tickets && !tickets->is_array()) tickets = Json::array();
  return ticket_reply("tickets", std::move(tickets));
}

Reply get_ticket(AppState& state, const std::string& id) {
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  return ticket_reply("ticket", tickets_request(state, Method::Get, "/api/tickets/" + id, 20s));
}

Reply reply_ticket(AppState& state, const std::string& id, const std::string& client_id,
                   const std::string& body) {
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  RETURN_IF_ERROR(validate_identifier(client_id, "clientId"));
  // A message made of blanks is refused here, before the service is asked.
  if (trim(body).empty()) return failure("Message vide");
  if (auto length = check_text_length(body, kLongestTicketText, "Message trop long"); !length)
    return failure(length.error());
  const Json message{{"clientId", client_id}, {"body", trim(body)}};
  return ticket_reply("message", confirmed(tickets_request(state, Method::Post,
                                                           "/api/tickets/" + id + "/messages", 20s, message),
                                           {"id"}));
}

Reply send_ticket(AppState& state, const Json& ticket) {
  const Result<Json> body = build_ticket_body(ticket);
  if (!body) return failure(body.error());
  // A new ticket may take 90 seconds, against 20 for the other requests here.
  Result<Json> sent =
      confirmed(tickets_request(state, Method::Post, "/api/tickets", 90s, *body), {"id", "reference"});
  if (sent) kTicketLog.info("Ticket envoye", {{"reference", JsonView(*sent)["reference"].text_or("?")}});
  return ticket_reply("ticket", std::move(sent));
}

}  // namespace

void add_ticket_commands(CommandTable& table) {
  table.add("get_ticket_context", Kind::Sync, get_ticket_context);
  table.add("get_tickets", Kind::Async, get_tickets);
  table.add("get_ticket", Kind::Async, get_ticket, "id");
  table.add("reply_ticket", Kind::Async, reply_ticket, "id", "clientId", "body");
  table.add("send_ticket", Kind::Async, send_ticket, "ticket");
}

}  // namespace veltra
