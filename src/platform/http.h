#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

// What goes into an HTTP exchange and what comes out of it.
namespace veltra {

enum class Method { Get, Post, Put, Delete };

using NamedValues = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form. An empty file name or content type is left out.
struct FormPart {
  std::string name;
  std::string bytes;
  std::string file_name;
  std::string content_type;
};

// Takes the next piece of a body, with the length that the server announced. False ends the exchange.
using BodySink = std::function<bool(std::string_view piece, std::optional<std::uint64_t> content_length)>;

struct HttpRequest {
  Method method = Method::Get;
  std::string url;                       // http or https.
  std::chrono::milliseconds timeout{0};  // For the whole exchange; 0 sets no limit.
  std::chrono::milliseconds connect_timeout{0};

  NamedValues headers;
  std::string body;                 // Of a POST or a PUT.
  std::vector<FormPart> multipart;  // Of a POST, in place of `body`.

  // Whether the server may safely get this request twice. One that may not takes a connection of its
  // own, because a request is sent again by itself when a reused connection turns out to be dead.
  bool idempotent = method != Method::Post;

  // No proxy, and a redirection is the answer. Otherwise it is followed, never from https to http, and
  // the authorisation does not go to another host.
  bool direct = false;

  // Gets the body of a 2xx answer, which is then not kept. A body cut short is an HttpError.
  BodySink sink;

  HttpRequest& with_header(std::string name, std::string value);
  HttpRequest& with_bearer(std::string_view token);
  HttpRequest& with_body(std::string bytes, std::string content_type);
  HttpRequest& with_json(const Json& value);
  HttpRequest& with_form(const NamedValues& fields);
};

struct HttpResponse {
  int status = 0;
  std::string body;
  std::optional<std::string> body_error;  // Why the body did not arrive whole; it is then empty.

  bool ok() const { return status >= 200 && status <= 299; }
  std::optional<Json> json() const { return parse_json(body); }
};

// No answer came.
struct HttpError {
  enum class Kind {
    Unusable,  // A bad address or header, a failed redirection, a sink that said stop.
    Connect,   // Name, connection or TLS.
    Timeout,
    Interrupted,
  };

  Kind kind;
  std::string description;    // Technical; holds no header and no body.
  bool nothing_sent = false;  // The server certainly never saw the request.

  bool timed_out() const { return kind == Kind::Timeout; }
};

using HttpResult = std::expected<HttpResponse, HttpError>;

// "a=1&b=2", escaped: a query, or the body of a form.
std::string url_encode(const NamedValues& fields);

}  // namespace veltra
