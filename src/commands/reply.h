#pragma once

#include <string>

#include "base/json.h"
#include "base/result.h"

namespace veltra {

// A JSON value as it goes to the pages.
class JsonText {
 public:
  JsonText() = default;  // null
  JsonText(const Json& value) : text_(dump_json(value)) {}
  JsonText(const OrderedJson& value) : text_(dump_json(value)) {}

  // Spares a large value that is already valid JSON text from being parsed and written again.
  static JsonText verbatim(std::string text);

  const std::string& text() const { return text_; }

 private:
  std::string text_ = "null";
};

// The value that resolves the page's call, or the text that rejects it.
using Reply = Result<JsonText>;

// {"success": true} with the command's own members.
Json success(Json members = Json::object());

// {"success": false, "error": ...} with the command's own members.
Json failure(std::string_view error, Json members = Json::object());

// What the pages show when the cache refused a write.
inline constexpr std::string_view kCacheRefused = "La base locale a refusé l'écriture.";

// One or the other.
Json outcome(const Result<>& result);
Json outcome(bool succeeded, std::string_view error);

}  // namespace veltra
