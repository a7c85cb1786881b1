/*
 * Serves HTTP on the loopback interface and hands each request to one handler. A Port keeps the
 * port number for the server's whole life, while a Listener exists only as long as the server is
 * open, so it can close and open again at the same origin. A connection is served on a pool thread
 * by process_and_close_socket(), whose requests pass through the routes to answer() and the
 * handler. Closing cuts the connections that are still open and waits for the listening thread to
 * end.
 */
#include "sandbox/http_server.h"

#include <httplib.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "base/task_pool.h"
#include "base/text.h"

namespace veltra::sandbox {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr std::size_t kMaxConnections = 256;
// The time limit for both reading and writing on a connection.
constexpr time_t kIdleSeconds = 120;
constexpr int kBothDirections = 2;  // Of shutdown(); the name differs between systems.

// The connection that this thread is serving.
thread_local socket_t current_connection = INVALID_SOCKET;

// Both the socket of Port and that of Listener need this option before they are bound, since they
// hold the same port at the same time.
void allow_rebinding(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
}

class GrowingQueue final : public httplib::TaskQueue {
  void enqueue(std::function<void()> task) override { pool_->post(std::move(task)); }
  // The pool is optional so that it can be destroyed here, before the queue itself. Nothing may be
  // enqueued afterwards.
  void shutdown() override { pool_.reset(); }

  std::optional<TaskPool> pool_{std::in_place, kMaxConnections};
};

Request without_content(const httplib::Request& in) {
  Request request{.method = in.method, .path = in.path, .body = in.body};
  // The query is taken from the raw target, after the first "?": "/exams?page=2" gives "page=2".
  // The path from the library no longer has it.
  if (const std::size_t mark = in.target.find('?'); mark != std::string::npos) {
    request.query = parse_fields(std::string_view(in.target).substr(mark + 1));
  }
  // Lower case is what Request::header() looks names up by. When a name was sent twice, the later
  // value replaces the earlier one.
  for (const auto& [name, value] : in.headers) request.headers[to_lower(name)] = value;
  return request;
}

// Reads the content itself, because the library's own reading loses the order of a form's parts.
std::optional<Request> with_content(const httplib::Request& in, const httplib::ContentReader& read) {
  Request request = without_content(in);
  const auto begin_part = [&](const httplib::MultipartFormData& part) {
    request.parts.push_back({part.name, part.filename, part.content_type});
    return true;
  };
  // Content may come in several pieces. Each belongs to the part begun last, or to the body when
  // no part has begun, as with content that is not a form.
  const auto append = [&](const char* bytes, std::size_t size) {
    (request.parts.empty() ? request.body : request.parts.back().content).append(bytes, size);
    return true;
  };
  const bool whole = in.is_multipart_form_data() ? read(begin_part, append) : read(append);
  return whole ? std::optional(std::move(request)) : std::nullopt;
}

}  // namespace

// A socket that is bound and never listens, so that no other program is given the port while the
// server is closed.
class HttpServer::Port {
 public:
  Port() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    allow_rebinding(socket_);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    // The port in `address` is 0, so the system picks a free one, and getsockname() then writes
    // the chosen number back.
    if (::bind(socket_, generic, size) != 0 || getsockname(socket_, generic, &size) != 0) {
      // Closed by hand, because the destructor does not run when a constructor throws.
      httplib::detail::close_socket(socket_);
      throw std::runtime_error("no free port on the loopback interface");
    }
    number_ = ntohs(address.sin_port);
  }
  ~Port() { httplib::detail::close_socket(socket_); }

  int number() const { return number_; }

 private:
  const socket_t socket_;
  int number_ = 0;
};

class HttpServer::Listener final : httplib::Server {
 public:
  // Keeps only a reference to the handler, which must outlive the listener. The socket options are
  // set before bind_to_port(), which makes the socket, and the thread starts last, once the routes
  // are in place.
  Listener(int port, const HttpServer::Handler& handler) : handler_(handler) {
    new_task_queue = [] { return new GrowingQueue; };
    set_tcp_nodelay(true);
    set_socket_options(allow_rebinding);
    take_every_request();
    if (!bind_to_port(kHost, port)) throw std::runtime_error("cannot listen on the loopback interface");
    ::listen(svr_sock_, SOMAXCONN);  // The library's backlog of 5 stalls a burst of connections.
    thread_ = std::jthread([this] { listen_after_bind(); });
    while (!is_running()) std::this_thread::yield();  // Until then, stop() would do nothing.
  }

  ~Listener() override {
    // First no new connections are taken, then the open ones are shut down, which wakes threads
    // that wait for a request on them.
    stop();
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      for (const socket_t connection : connections_) ::shutdown(connection, kBothDirections);
    }
    // Joined without the lock, because connections need it to leave the set. It must end before
    // the members go, since it still uses them and the overridden functions.
    thread_.join();
  }

 private:
  void take_every_request() {
    const auto plain = [this](const httplib::Request& in, httplib::Response& out) {
      answer(without_content(in), out);
    };
    const auto reading = [this](const httplib::Request& in, httplib::Response& out,
                                const httplib::ContentReader& read) {
      // Without the whole content the handler is not called.
      if (const auto request = with_content(in, read)) return answer(*request, out);
      out.status = 400;
    };
    Get(".*", plain).Delete(".*", plain).Post(".*", reading).Put(".*", reading).Patch(".*", reading);

    // The library refuses a range of anything but bytes before it routes; the platform counts items.
    set_error_handler(httplib::Server::Handler([plain](const httplib::Request& in, httplib::Response& out) {
      // For "items=0-9" the handler has not run yet at this point, so its answer replaces the
      // library's refusal. Other errors stay as they are.
      if (out.status == 416 && in.get_header_value("Range").starts_with("items=")) plain(in, out);
    }));
  }

  void answer(const Request& request, httplib::Response& out) const {
    std::optional<Response> response = handler_(request);
    // No response means that the connection is cut without an answer. `current_connection` is the
    // right one because the handler runs on the thread that serves the connection.
    if (!response) {
      ::shutdown(current_connection, kBothDirections);
      return;
    }
    out.status = response->status;
    out.body = std::move(response->body);
    if (!out.body.empty()) out.set_header("Content-Type", response->content_type);
    for (const auto& [name, value] : response->headers) out.set_header(name, value);
  }

  // Replaces the library's loop, whose idle connections poll and can be neither reached nor cut.
  bool process_and_close_socket(socket_t connection) override {
    current_connection = connection;
    // A connection accepted just as the listener closes is not served, but still goes through the
    // clean-up below.
    bool finished = !enrol(connection);
    // process_request() sets `finished` when the connection is not to be kept for another request;
    // otherwise the loop waits for the next one.
    const auto serve = [&](httplib::Stream& stream) { return process_request(stream, false, finished, {}); };
    while (!finished) {
      if (!httplib::detail::process_client_socket(connection, kIdleSeconds, 0, kIdleSeconds, 0, serve)) break;
    }
    // The lock is held from the removal to the close, so ~Listener() cannot shut down a number
    // that the system has already given to another socket.
    const std::lock_guard lock(mutex_);
    connections_.erase(connection);
    ::shutdown(connection, kBothDirections);
    httplib::detail::close_socket(connection);
    return true;
  }

  // The insertion and the look at `closing_` share one lock with ~Listener(). A connection is thus
  // either in the set when that shuts them down, or sees `closing_` here and is not served.
  bool enrol(socket_t connection) {
    const std::lock_guard lock(mutex_);
    connections_.insert(connection);
    return !closing_;
  }

  const HttpServer::Handler& handler_;
  std::mutex mutex_;
  std::set<socket_t> connections_;
  bool closing_ = false;
  std::jthread thread_;
};

HttpServer::HttpServer(Handler handler) : handler_(std::move(handler)), port_(std::make_unique<Port>()) {
  open();
}

HttpServer::~HttpServer() = default;

std::string HttpServer::origin() const {
  return std::string("http://") + kHost + ":" + std::to_string(port_->number());
}

void HttpServer::open() {
  const std::lock_guard lock(mutex_);
  // Does nothing when already open. The number comes from the Port, so origin() stays the same
  // after close() and open().
  if (!listener_) listener_ = std::make_unique<Listener>(port_->number(), handler_);
}

void HttpServer::close() {
  const std::lock_guard lock(mutex_);
  // Returns only when the listener's thread has ended; without a listener it does nothing.
  listener_.reset();
}

}  // namespace veltra::sandbox
