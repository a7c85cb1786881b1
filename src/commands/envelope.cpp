/*
 * Reads the JSON envelope of a call and writes the lines for replies and events.
 */
#include "commands/envelope.h"

#include "base/encoding.h"

namespace veltra {

Result<Call> parse_call(std::string_view text) {
  std::optional<Json> message = parse_json(text);
  if (!message) return fail("invalid call: not JSON");
  const JsonView view(*message);
  if (!view["command"].text()) return fail("invalid call: no command");

  Call call{.command = view["command"].text_or("")};
  // Moving the arguments out leaves the body and headers, read below through the same view,
  // untouched.
  if (view["args"].is_object()) call.args = std::move(message->at("args"));
  if (const auto body = view["body"].text()) {
    call.body = from_base64(*body);
    if (!call.body) return fail("invalid call: the body is not base64");
  }
  // A header whose value is not a string is skipped without an error.
  for (const auto& [name, value] : view["headers"].json().items()) {
    if (value.is_string()) call.headers[name] = value.get<std::string>();
  }
  return call;
}

std::string reply_line(const Reply& reply) {
  return reply ? R"({"resolved":)" + reply->text() + "}" : dump_json(Json{{"rejected", reply.error()}});
}

// The payload is inserted as it stands, so it must already be valid JSON; the name is escaped
// here.
std::string event_line(std::string_view name, std::string_view payload_json) {
  return fmt::format(R"({{"event":{},"payload":{}}})", dump_json(Json(name)), payload_json);
}

}  // namespace veltra
