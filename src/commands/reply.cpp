/*
 * Builds the plain answers of commands; success and failure write their own keys last, so these
 * replace a "success" or "error" already present in the members passed in.
 */
#include "commands/reply.h"

namespace veltra {

JsonText JsonText::verbatim(std::string text) {
  JsonText value;
  value.text_ = std::move(text);
  return value;
}

Json success(Json members) {
  members["success"] = true;
  return members;
}

Json failure(std::string_view error, Json members) {
  members["success"] = false;
  members["error"] = error;
  return members;
}

Json outcome(const Result<>& result) {
  return result ? success() : failure(result.error());
}

Json outcome(bool succeeded, std::string_view error) {
  return succeeded ? success() : failure(error);
}

}  // namespace veltra
