/*
 * Converts JSON values into the types that command parameters have. take_argument picks the
 * overload by the type of its target and adds the key and the command to the error.
 */
#include "commands/arguments.h"

namespace veltra {
namespace {

// Names the type alone: the value could be a password.
std::unexpected<std::string> mismatch(const Json& value, std::string_view expected) {
  return fail("invalid type: {}, expected {}", value.type_name(), expected);
}

}  // namespace

Result<> decode(Json& value, std::string& out) {
  if (!value.is_string()) return mismatch(value, "a string");
  // Moves the text out of the call, so an argument can be taken once.
  out = std::move(value.get_ref<std::string&>());
  return {};
}

Result<> decode(Json& value, bool& out) {
  if (!value.is_boolean()) return mismatch(value, "a boolean");
  out = value.get<bool>();
  return {};
}

Result<> decode(Json& value, std::int64_t& out) {
  const auto integer = JsonView(value).integer();
  if (!integer) return mismatch(value, "a whole number");
  out = *integer;
  return {};
}

Result<> decode(Json& value, std::uint64_t& out) {
  const auto integer = JsonView(value).integer();
  // Without this test the cast below would turn -1 into a huge number.
  if (!integer || *integer < 0) return mismatch(value, "a whole number of zero or more");
  out = static_cast<std::uint64_t>(*integer);
  return {};
}

Result<> decode(Json& value, Json& out) {
  // Accepts whatever the value is, null included.
  out = std::move(value);
  return {};
}

Result<> decode(Json& value, Json::array_t& out) {
  if (!value.is_array()) return mismatch(value, "a list");
  out = std::move(value.get_ref<Json::array_t&>());
  return {};
}

Result<> decode(Json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return mismatch(value, "a list of strings");
  // Decodes into a new last element; the first item that is not a string refuses the list.
  for (Json& item : value) RETURN_IF_ERROR(decode(item, out.emplace_back()));
  return {};
}

}  // namespace veltra
