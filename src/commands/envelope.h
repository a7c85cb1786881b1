#pragma once

#include <string>
#include <string_view>

#include "commands/arguments.h"
#include "commands/reply.h"

// Calls, replies and events as JSON text: the same form on the window's bridge and on the console.
namespace veltra {

// {"command", "args"}, or {"command", "body" in base64, "headers"}.
Result<Call> parse_call(std::string_view text);

// {"resolved": value} or {"rejected": text}.
std::string reply_line(const Reply& reply);

// {"event": name, "payload": value}.
std::string event_line(std::string_view name, std::string_view payload_json);

}  // namespace veltra
