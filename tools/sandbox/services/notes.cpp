/*
 * Lists, creates, rewrites and deletes the notes of a file, with separate rules for seeing a note
 * and for changing it. Exchange::find settles the account; then list_notes keeps private notes
 * from all but the staff, and own_note lets nobody but the author change one. Both writing
 * handlers pass check_note before they touch the state.
 */
#include "base/text.h"
#include "sandbox/records.h"
#include "sandbox/services/hal.h"
#include "sandbox/services/routes.h"

namespace veltra::sandbox {
namespace {

Json note_document(const Json& state, const Json& note) {
  Json document = document_of("notes", note, {"content", "createdAt", "fromTavrelis", "public"});
  document["_embedded"]["user"] = user_summary(state, note.at("user"));
  return document;
}

// Private notes are the staff's own.
Response list_notes(Exchange& exchange) {
  // Called for its refusal alone: the loop below compares file ids, not accounts.
  exchange.find("files", exchange.ids[0]);
  Json notes = Json::array();
  for (const Json& note : exchange.state.at("notes")) {
    if (note.at("file") == exchange.ids[0] && (note.at("public") == true || exchange.is_staff())) {
      notes.push_back(note_document(exchange.state, note));
    }
  }
  return json_response(notes);
}

// Updates pass through here too, so a user outside the staff cannot turn a public note private.
void check_note(const Exchange& exchange, JsonView note) {
  require(!trim(note["content"].text_or("")).empty(), "content is missing");
  require(note["public"].boolean().has_value(), "public is missing");
  if (note["public"].boolean() == false && !exchange.is_staff()) {
    throw Refusal{403, "only the staff write private notes"};
  }
}

Response create_note(Exchange& exchange) {
  const Json& file = exchange.find("files", exchange.ids[0]);
  const Json document = exchange.body({"content", "public", "_links"});
  const JsonView body(document);
  check_note(exchange, body);
  // The link to the author may be left out, but one that is sent must equal the user's own.
  if (body["_links"].exists() && body["_links"]["user"].json() != link("users", exchange.user_id)) {
    throw Refusal{403, "not in another user's name"};
  }
  Json& note = add_note(exchange.state, file, exchange.user(), body["content"].text_or(""), exchange.now);
  note["public"] = document["public"];
  return json_response(note_document(exchange.state, note), 201);
}

Json& own_note(const Exchange& exchange) {
  // The staff get past this for any account, yet still cannot change a note that they did not
  // write.
  Json& note = exchange.find("notes", exchange.ids[0]);
  if (note.at("user") != exchange.user_id) throw Refusal{403, "another user's note"};
  return note;
}

Response update_note(Exchange& exchange) {
  Json& note = own_note(exchange);
  const Json body = exchange.body({"content", "fromTavrelis", "public"});
  check_note(exchange, body);
  require(JsonView(body)["fromTavrelis"].boolean().has_value(), "fromTavrelis is missing");
  // The key list above keeps id, user and file out of this merge, so a note can neither change
  // hands nor move.
  note.update(body);
  return json_response(note_document(exchange.state, note));
}

Response delete_note(Exchange& exchange) {
  own_note(exchange);
  exchange.state["notes"].erase(exchange.ids[0]);
  return {.status = 204};
}

}  // namespace

void add_note_routes(Routes& routes) {
  routes.push_back({"GET", "/files/*/notes", list_notes});
  routes.push_back({"POST", "/files/*/notes", create_note});
  routes.push_back({"PUT", "/notes/*", update_note});
  routes.push_back({"DELETE", "/notes/*", delete_note});
}

}  // namespace veltra::sandbox
