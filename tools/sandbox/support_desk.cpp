/*
 * Plays the support team by writing fixed French answers into the state. One pass goes over the
 * shares and then the tickets, and answers those that have waited long enough. Each answer also
 * changes what the pass tests, so the next pass does not answer the same message twice.
 */
#include "sandbox/support_desk.h"

#include "sandbox/records.h"

namespace veltra::sandbox {
namespace {

constexpr const char* kMember = "Inès Carvalho";

void answer_share(Json& state, Json& share, const std::string& now) {
  const Json change{{"name", "Diamètre"}, {"previous", "10,60 mm"}, {"value", "10,80 mm"}};
  share["messages"].push_back(
      {{"id", next_id(state, "m")},
       {"author", "team"},
       {"by", kMember},
       {"at", now},
       {"text",
        "Bonjour, merci pour ce dossier. Un diamètre un peu plus grand devrait améliorer le centrage."},
       {"proposal", {{"OD", Json::array({change})}}}});
  // The pass takes only shares that are "new", so this status is what keeps a share from being
  // answered again.
  share.update({{"status", "answered"}, {"unread", true}});
}

void answer_ticket(Json& state, Json& ticket, const std::string& now) {
  // Tickets use other keys than shares: "authorName", "createdAt" and "body" where a share has
  // "by", "at" and "text".
  ticket["messages"].push_back({{"id", next_id(state, "m")},
                                {"author", "team"},
                                {"authorName", kMember},
                                {"createdAt", now},
                                {"body", "Merci pour ce retour : nous regardons cela."}});
  ticket.update({{"status", "in_progress"}, {"unread", true}, {"updatedAt", now}});
}

}  // namespace

void answer_support_requests(Json& state, Instant now, std::chrono::seconds delay) {
  // At 10:00:30 with a delay of 20 seconds the limit is 10:00:10: a message of that second is
  // answered, one of 10:00:11 waits.
  const std::string written_by = format_utc(now - delay);  // Times in this form sort as texts.
  for (Json& share : state["shares"]) {
    // back() needs at least one message, so a share must not be "new" with an empty list.
    if (share["status"] == "new" && share["messages"].back()["at"] <= written_by) {
      answer_share(state, share, format_utc(now));
    }
  }
  for (Json& ticket : state["tickets"]) {
    const Json& messages = ticket["messages"];
    // A ticket without messages waits as well. Its status plays no part, so a later message from
    // someone else makes it wait again.
    const bool waits = messages.empty() || messages.back().at("author") != "team";
    if (waits && ticket["updatedAt"] <= written_by) answer_ticket(state, ticket, format_utc(now));
  }
}

void answer_due_support_requests(Json& state, Instant now) {
  if (const auto delay = JsonView(state)[kAnswerDelayKey].integer()) {
    answer_support_requests(state, now, std::chrono::seconds(*delay));
  }
}

}  // namespace veltra::sandbox
