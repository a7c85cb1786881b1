/*
 * Parses, writes and reads JSON on top of nlohmann::json. Text is scanned once for depth and NUL
 * before the parser sees it, and a parse failure comes back as nothing, not as an exception. A
 * JsonView only points into a parsed document; its steps and typed reads all go through json(),
 * which stands in a null for an absent value.
 */
#include "base/json.h"

#include <limits>

namespace veltra {
namespace {

constexpr int kMaxDepth = 128;

// Also refuses a NUL, at which the parser would stop as if the text had ended.
bool is_safe_to_parse(std::string_view text) {
  // Counts only brackets outside strings. 128 nested arrays pass; the 129th '[' makes depth 129
  // and is refused.
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      in_string = !in_string;
    } else if (in_string) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      // May go below zero on an unmatched closer, but the parser refuses such a text at that very
      // point.
      --depth;
    } else if (c == '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
  // The parser would skip a byte-order mark by itself, hence the test here.
  if (text.starts_with("\xEF\xBB\xBF") || !is_safe_to_parse(text)) return std::nullopt;
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return std::optional<Json>(std::in_place, std::move(value));
}

std::string dump_json(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string dump_json(const OrderedJson& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

JsonView JsonView::operator[](std::string_view key) const {
  // find gives end() on anything but an object, so a key looked up in an array, a text or null
  // leads to an absent view.
  const auto member = json().find(key);
  return member == json().end() ? JsonView() : JsonView(*member);
}

JsonView JsonView::at(std::size_t index) const {
  return is_array() && index < json().size() ? JsonView(json()[index]) : JsonView();
}

std::optional<std::string> JsonView::text() const {
  if (!json().is_string()) return std::nullopt;
  return json().get<std::string>();
}

std::string JsonView::text_or(std::string_view fallback) const {
  return json().is_string() ? json().get<std::string>() : std::string(fallback);
}

std::optional<bool> JsonView::boolean() const {
  if (!json().is_boolean()) return std::nullopt;
  return json().get<bool>();
}

std::optional<double> JsonView::number() const {
  if (!json().is_number()) return std::nullopt;
  return json().get<double>();
}

std::optional<std::int64_t> JsonView::integer() const {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
  if (!json().is_number_integer()) return std::nullopt;
  // Larger unsigned values would turn negative in the conversion: 9223372036854775808 gives
  // nothing.
  if (json().is_number_unsigned() && json().get<std::uint64_t>() > kLargest) return std::nullopt;
  return json().get<std::int64_t>();
}

std::vector<JsonView> JsonView::items() const {
  if (!is_array()) return {};
  return {json().begin(), json().end()};
}

const Json& JsonView::json() const {
  // One null shared by all absent views, which lets the other methods test the type without
  // testing the pointer.
  static const Json kNull;
  return value_ != nullptr ? *value_ : kNull;
}

}  // namespace veltra
