#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra {

// Written with its keys in byte order.
using Json = nlohmann::json;

// Written with its keys in the order they were added.
using OrderedJson = nlohmann::ordered_json;

// Nothing when the text is not exactly one JSON value. A byte-order mark is refused, and so is a
// nesting deep enough to exhaust the stack of whatever copies or writes the value.
std::optional<Json> parse_json(std::string_view text);

// Compact unless an indentation is given. Invalid UTF-8 is replaced, never thrown on.
std::string dump_json(const Json& value, int indent = -1);
std::string dump_json(const OrderedJson& value, int indent = -1);

// The value, or JSON null.
template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Reads a document of unknown shape without ever throwing: a step that leads nowhere gives an absent
// view, and a value of another type gives nothing. The document must outlive the view.
//
//   JsonView(wearer)["_links"]["self"]["href"].text_or("")
class JsonView {
 public:
  JsonView() = default;
  JsonView(const Json& value) : value_(&value) {}

  JsonView operator[](std::string_view key) const;
  JsonView at(std::size_t index) const;

  // True for null too: absent and null differ.
  bool exists() const { return value_ != nullptr; }
  bool is_null_or_absent() const { return json().is_null(); }
  bool is_object() const { return json().is_object(); }
  bool is_array() const { return json().is_array(); }

  std::optional<std::string> text() const;
  std::string text_or(std::string_view fallback) const;
  std::optional<bool> boolean() const;
  std::optional<double> number() const;

  // Only a number written without fraction or exponent, and that fits.
  std::optional<std::int64_t> integer() const;

  // The elements of an array; none for anything else.
  std::vector<JsonView> items() const;

  // Null when absent.
  const Json& json() const;

 private:
  const Json* value_ = nullptr;
};

}  // namespace veltra
