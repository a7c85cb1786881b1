#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/form_fields.h"
#include "base/json.h"

namespace veltra::sandbox {

// One part of a multipart form.
struct FormPart {
  std::string name;
  std::string file_name;
  std::string content_type;
  std::string content;
};

struct Request {
  std::string method;
  std::string path;  // Decoded, without the query.
  Fields query;
  std::map<std::string, std::string> headers;  // By lower-case name.
  std::string body;                            // Empty for a multipart form.
  std::vector<FormPart> parts;

  // Empty when it was not sent. The name is given in lower case.
  std::string header(const std::string& name) const;

  // The body; null when it is not JSON.
  Json json() const;
};

struct Response {
  int status = 200;
  std::string body;
  std::string content_type = "application/hal+json";
  Fields headers;
  // What is left to do once the state is let go, from copies of what it needs: other requests go on
  // meanwhile, as they would on a real server.
  std::function<void(Response&)> finish;
};

Response json_response(const Json& body, int status = 200);

// What each "*" of `pattern` stands for in `path`; nothing when they do not match. A "*" takes any
// text without "/", and the pattern "**" matches every path.
std::optional<std::vector<std::string>> match_path(std::string_view pattern, std::string_view path);

// Whether the request has this method, or `method` is "*", and a path that matches.
bool matches(const Request& request, std::string_view method, std::string_view pattern);

}  // namespace veltra::sandbox
