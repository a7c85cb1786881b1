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

// The most of a 2xx body kept unless a request says otherwise: a record of the platform, or a list of
// its own, with room to spare.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;

// The most kept of any other body: enough for the message it may carry.
inline constexpr std::size_t kMaxErrorBodyBytes = std::size_t{16} << 10;

struct HttpRequest {
  Method method = Method::Get;
  std::string url;                       // http or https.
  std::chrono::milliseconds timeout{0};  // For the whole exchange; 0 sets no limit.
  std::chrono::milliseconds connect_timeout{0};

  // An exchange that moves fewer bytes a second than this for `slow_for` is a timeout; 0 sets no floor.
  std::size_t min_bytes_per_second = 0;
  std::chrono::seconds slow_for{0};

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

  // A 2xx body longer than this is not read to its end, and the answer comes without it. Of any other
  // answer, the first kMaxErrorBodyBytes are kept and the rest is not read. Neither applies to `sink`.
  std::size_t max_body = kMaxBodyBytes;

  HttpRequest& with_header(std::string name, std::string value);
  HttpRequest& with_bearer(std::string_view token);
  HttpRequest& with_body(std::string bytes, std::string content_type);
  HttpRequest& with_json(const Json& value);
  HttpRequest& with_form(const NamedValues& fields);
};

struct HttpResponse {
  int status = 0;
  std::string body;
  // Why the body did not arrive whole. It is then empty, or of an answer that is not 2xx, its beginning.
  std::optional<std::string> body_error;

  bool ok() const { return status >= 200 && status <= 299; }
  // The platform could not serve the request now, too busy (429) or failing (5xx): that is no word about
  // the resource asked for.
  bool not_served_now() const { return status == 429 || status / 100 == 5; }
  // The platform did not take the token (401), whatever the resource: a session it ended, or a clock here
  // behind its own. No word about the resource asked for either.
  bool token_refused() const { return status == 401; }
  // 502 and 504 are a gateway's word that it lost the platform's answer: the platform itself said nothing.
  bool lost_by_a_gateway() const { return is_gateway_loss(status); }
  static bool is_gateway_loss(int status) { return status == 502 || status == 504; }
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
