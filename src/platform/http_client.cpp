/*
 * Sends HTTP requests through libcurl and turns each outcome into an answer or an HttpError.
 * send() checks the request, takes an idle handle or makes one, and lends it to an Exchange for a
 * single transfer. The Exchange sets the options, then libcurl calls back into it to fetch the
 * request body, follow the headers and collect or stream the answer. What those callbacks noted
 * decides how run() reports a failed transfer. The handle returns to the pool only once it has
 * been reset.
 */
#include "platform/http_client.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "base/text.h"
#include "base/version.h"

namespace veltra {
namespace {

using namespace std::string_view_literals;

constexpr long kMaxIdleSeconds = 90;
constexpr long kMaxRedirections = 10;

// A line break or a NUL would end the address or the header early and begin something else.
bool is_one_line(std::string_view text) {
  // The sv literal carries its length, so the NUL is searched for too; a plain C string would end
  // before it.
  return text.find_first_of("\r\n\0"sv) == text.npos;
}

bool is_well_formed(const HttpRequest& request) {
  return (request.url.starts_with("https://") || request.url.starts_with("http://")) &&
         is_one_line(request.url) && std::ranges::all_of(request.headers, [](const auto& header) {
           return is_one_line(header.first) && is_one_line(header.second);
         });
}

// No proxy can reach this machine's own ports.
bool is_loopback(std::string_view url) {
  // The colon ends the host, so a longer name that begins with localhost does not match; nor does
  // an address without a port.
  return url.starts_with("http://127.0.0.1:") || url.starts_with("http://localhost:");
}

// One request and its answer, on a handle that it leaves as new.
class Exchange {
 public:
  Exchange(CURL* curl, const HttpRequest& request) : curl_(curl), request_(request) {}
  Exchange(const Exchange&) = delete;

  // The reset comes first, while the list and the form that the handle points to still exist. It
  // clears the options but keeps live connections, which the next request can reuse.
  ~Exchange() {
    curl_easy_reset(curl_);
    curl_slist_free_all(headers_);
    curl_mime_free(form_);
  }

  HttpResult run() {
    set_route();
    set_headers();
    set_body();
    set_callbacks();
    const CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK) return HttpResponse{status(), std::move(received_)};

    // Tested before the rest: stopping at the limit also makes the transfer fail, and the branch
    // below would throw away the kept beginning of an error message.
    if (over_limit_) {
      return HttpResponse{status(), std::move(received_),
                          fmt::format("corps de reponse au-dela de {} octets", body_limit())};
    }
    std::string description = error_text_[0] != '\0' ? error_text_.data() : curl_easy_strerror(code);
    // The status is known even though the body broke off, so this is still an answer. A streamed
    // one is an error instead, because the sink has already taken part of it.
    if (has_final_head() && !is_streamed()) return HttpResponse{status(), "", std::move(description)};
    return std::unexpected(HttpError{error_kind(code), std::move(description), !connected_});
  }

 private:
  // curl_easy_setopt is variadic and converts nothing: numbers must arrive as the long or
  // curl_off_t that the option expects, hence the casts at the calls.
  template <class Value>
  void set(CURLoption option, Value value) {
    curl_easy_setopt(curl_, option, value);
  }

  void set_route() {
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, request_.url.starts_with("https://") ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, long{!request_.direct});
    set(CURLOPT_MAXREDIRS, kMaxRedirections);
    if (request_.direct || is_loopback(request_.url)) set(CURLOPT_PROXY, "");
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NATIVE_CA});
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout.count()));
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.connect_timeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request_.min_bytes_per_second));
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request_.slow_for.count()));
    set(CURLOPT_MAXAGE_CONN, kMaxIdleSeconds);
    set(CURLOPT_FRESH_CONNECT, long{!request_.idempotent});
    set(CURLOPT_FORBID_REUSE, long{!request_.idempotent});
  }

  void set_headers() {
    // libcurl copies each line but not the list, which must therefore last until the transfer is
    // over.
    const auto add = [&](const std::string& line) { headers_ = curl_slist_append(headers_, line.c_str()); };
    for (const auto& [name, value] : request_.headers) add(name + ": " + value);
    add("Expect:");  // Takes out libcurl's own, which waits for a go-ahead before a large body.
    set(CURLOPT_HTTPHEADER, headers_);
    set(CURLOPT_USERAGENT, fmt::format("orvane-veltra/{}", program_version()).c_str());
  }

  void set_body() {
    const auto size = static_cast<curl_off_t>(request_.body.size());
    switch (request_.method) {
      case Method::Get:
        break;
      case Method::Delete:
        set(CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
      case Method::Put:
        set(CURLOPT_UPLOAD, 1L);
        set(CURLOPT_INFILESIZE_LARGE, size);
        break;
      case Method::Post:
        // The parts win over `body`. Without them no buffer is given to libcurl, which pulls the
        // body through on_read as it does for a PUT.
        if (!request_.multipart.empty()) return set_multipart();
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, size);
        break;
    }
  }

  void set_multipart() {
    form_ = curl_mime_init(curl_);
    for (const FormPart& part : request_.multipart) {
      curl_mimepart* field = curl_mime_addpart(form_);
      curl_mime_name(field, part.name.c_str());
      // Copied with its explicit length, so NUL bytes in a part are kept.
      curl_mime_data(field, part.bytes.data(), part.bytes.size());
      if (!part.file_name.empty()) curl_mime_filename(field, part.file_name.c_str());
      if (!part.content_type.empty()) curl_mime_type(field, part.content_type.c_str());
    }
    set(CURLOPT_MIMEPOST, form_);
  }

  void set_callbacks() {
    set(CURLOPT_ERRORBUFFER, error_text_.data());
    set(CURLOPT_PREREQFUNCTION, on_connected);
    set(CURLOPT_READFUNCTION, on_read);
    set(CURLOPT_SEEKFUNCTION, on_seek);
    set(CURLOPT_HEADERFUNCTION, on_header);
    set(CURLOPT_WRITEFUNCTION, on_body);
    for (const CURLoption data :
         {CURLOPT_PREREQDATA, CURLOPT_READDATA, CURLOPT_SEEKDATA, CURLOPT_HEADERDATA, CURLOPT_WRITEDATA}) {
      set(data, this);
    }
  }

  static Exchange& self(void* data) { return *static_cast<Exchange*>(data); }

  // Called once a connection is ready, just before the request goes out. While it has not run, the
  // server cannot have seen the request.
  static int on_connected(void* data, char*, char*, int, int) {
    self(data).connected_ = true;
    return CURL_PREREQFUNC_OK;
  }

  // A body of 10 bytes read with room for 4 goes out as 4, 4 and 2; a further call gives 0, which
  // means the end.
  static std::size_t on_read(char* buffer, std::size_t, std::size_t room, void* data) {
    Exchange& exchange = self(data);
    const std::size_t count = exchange.request_.body.copy(buffer, room, exchange.sent_bytes_);
    exchange.sent_bytes_ += count;
    return count;
  }

  // libcurl rewinds when it has to send the body again, after a redirection for instance, so only
  // a return to the start is supported.
  static int on_seek(void* data, curl_off_t offset, int origin) {
    if (origin != SEEK_SET || offset != 0) return CURL_SEEKFUNC_CANTSEEK;
    self(data).sent_bytes_ = 0;
    return CURL_SEEKFUNC_OK;
  }

  static std::size_t on_header(char* line, std::size_t, std::size_t size, void* data) {
    // The blank line closes a head. The status line of a following head sets this back to false,
    // so it speaks of the latest head only.
    self(data).head_ended_ = trim({line, size}).empty();
    return size;
  }

  static std::size_t on_body(char* bytes, std::size_t, std::size_t size, void* data) {
    try {
      return self(data).receive({bytes, size}) ? size : CURL_WRITEFUNC_ERROR;
    } catch (const std::exception&) {  // Must not unwind through libcurl.
      return CURL_WRITEFUNC_ERROR;
    }
  }

  // Past the limit, a 2xx body is dropped whole, since a part of it could be read as something else; of
  // any other, the beginning stays for its message.
  bool receive(std::string_view piece) {
    if (is_streamed()) return request_.sink(piece, content_length());
    const std::size_t limit = body_limit();
    // An announced length refuses a large body at its first piece. An unknown length counts as 0
    // here, leaving the running total to decide.
    const bool announced_larger = is_success() && content_length().value_or(0) > limit;
    // The subtraction cannot wrap, as received_ never exceeds the limit. With a limit of 16384 and
    // 16000 bytes held, a piece of 500 is too long, and an error body keeps its first 384.
    if (announced_larger || piece.size() > limit - received_.size()) {
      if (is_success()) {
        received_.clear();
      } else {
        received_.append(piece.substr(0, limit - received_.size()));
      }
      over_limit_ = true;
      return false;
    }
    received_ += piece;
    return true;
  }

  std::size_t body_limit() const {
    return is_success() ? request_.max_body : std::min(request_.max_body, kMaxErrorBodyBytes);
  }

  int status() const {
    long code = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
  }

  std::optional<std::uint64_t> content_length() const {
    curl_off_t length = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length < 0 ? std::nullopt : std::optional<std::uint64_t>(length);
  }

  bool is_success() const { return status() / 100 == 2; }
  bool is_streamed() const { return request_.sink && is_success(); }
  // A 1xx head is interim and a 3xx one may just lead to another, so a transfer that breaks after
  // either counts as unanswered.
  bool has_final_head() const { return head_ended_ && status() >= 200 && status() / 100 != 3; }

  HttpError::Kind error_kind(CURLcode code) const {
    switch (code) {
      case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Kind::Timeout;
      case CURLE_URL_MALFORMAT:
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_TOO_MANY_REDIRECTS:
      // A sink that stopped or threw ends here; a body over the limit was dealt with in run().
      case CURLE_WRITE_ERROR:
        return HttpError::Kind::Unusable;
      default:
        return connected_ ? HttpError::Kind::Interrupted : HttpError::Kind::Connect;
    }
  }

  CURL* const curl_;
  const HttpRequest& request_;
  curl_slist* headers_ = nullptr;
  curl_mime* form_ = nullptr;
  // libcurl may leave this empty on failure; run() then uses its general text for the code.
  std::array<char, CURL_ERROR_SIZE> error_text_{};

  bool connected_ = false;
  std::size_t sent_bytes_ = 0;
  bool head_ended_ = false;
  std::string received_;
  bool over_limit_ = false;
};

std::unexpected<HttpError> unusable(std::string description) {
  return std::unexpected(HttpError{HttpError::Kind::Unusable, std::move(description), true});
}

}  // namespace

HttpClient::HttpClient() {
  // A static local is initialised once even when several threads build clients, and before any of
  // them can make a handle.
  [[maybe_unused]] static const CURLcode kStarted = curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpResult HttpClient::send(const HttpRequest& request) {
  if (!is_well_formed(request)) return unusable("adresse ou en-tete inutilisable");
  Handle handle = take_handle();
  if (!handle) return unusable("client HTTP indisponible");

  // The Exchange is a temporary, destroyed at the end of this statement, so the handle is already
  // reset when another thread can take it.
  HttpResult result = Exchange(handle.get(), request).run();
  idle_handles_.with([&](std::vector<Handle>& idle) { idle.push_back(std::move(handle)); });
  // Runs after the handle is back in the pool, and not for requests refused above.
  if (observer_) observer_(request, result);
  return result;
}

// The one used last, whose connections are the likeliest to be alive.
HttpClient::Handle HttpClient::take_handle() {
  // Concurrent sends each get their own handle, which libcurl requires. A failed curl_easy_init
  // gives a null one, which send() checks.
  return idle_handles_.with([](std::vector<Handle>& idle) {
    if (idle.empty()) return Handle(curl_easy_init(), curl_easy_cleanup);
    Handle handle = std::move(idle.back());
    idle.pop_back();
    return handle;
  });
}

}  // namespace veltra
