#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace veltra {

// One call from the pages.
struct Call {
  std::string command;
  Json args = Json::object();

  // Present when the page sent bytes instead of arguments.
  std::optional<std::string> body;
  std::map<std::string, std::string> headers;
};

// The types that an argument can have. Each takes its value out of the JSON or says why it cannot.
Result<> decode(Json& value, std::string& out);
Result<> decode(Json& value, bool& out);
Result<> decode(Json& value, std::int64_t& out);
Result<> decode(Json& value, std::uint64_t& out);
Result<> decode(Json& value, Json& out);
Result<> decode(Json& value, Json::array_t& out);
Result<> decode(Json& value, std::vector<std::string>& out);

// Takes the argument `key` out of the call.
template <class T>
Result<> take_argument(Call& call, std::string_view key, T& out) {
  const auto value = call.args.find(key);
  if (value == call.args.end()) return fail("command {} missing required key {}", call.command, key);
  if (const auto decoded = decode(*value, out); !decoded) {
    return fail("invalid args `{}` for command `{}`: {}", key, call.command, decoded.error());
  }
  return {};
}

// An optional argument may be missing or null.
template <class T>
Result<> take_argument(Call& call, std::string_view key, std::optional<T>& out) {
  if (JsonView(call.args)[key].is_null_or_absent()) return {};
  return take_argument(call, key, out.emplace());
}

}  // namespace veltra
