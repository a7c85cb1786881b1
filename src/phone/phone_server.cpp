#include "phone/phone_server.h"

#include <httplib.h>

#include <algorithm>
#include <limits>
#include <stop_token>
#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/task_pool.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::phone_upload"};

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Open at once before a new connection pushes out the oldest that is still sending its headers.
constexpr std::size_t kMaxConnections = 64;
constexpr std::size_t kMaxConnectionThreads = 2 * kMaxConnections;  // Pushed-out ones end soon after.
constexpr std::size_t kMaxDrainedBytes = 64 << 20;                  // Past any photo that a phone may send.
constexpr std::uint64_t kMaxHeadBytes = 64 << 10;  // A phone's request line and headers take a few KiB.
constexpr auto kWatchInterval = 100ms;

// Of shutdown(); the names differ between systems.
constexpr int kReceiving = 0;
constexpr int kSending = 1;
constexpr int kBothDirections = 2;

const httplib::Headers kSecurityHeaders = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src blob:; "
     "connect-src 'self'; form-action 'none'; frame-ancestors 'none'"},
};

// The rank of the connection that this thread serves, in the order they were accepted.
thread_local std::uint64_t accepted_rank = 0;

class ConnectionThreads final : public httplib::TaskQueue {
  // The accepting thread alone.
  void enqueue(std::function<void()> task) override {
    pool_->post([task = std::move(task), rank = ++accepted_] {
      accepted_rank = rank;
      task();
    });
  }
  void shutdown() override { pool_.reset(); }

  std::uint64_t accepted_ = 0;
  std::optional<TaskPool> pool_{std::in_place, kMaxConnectionThreads};
};

enum class Stage {
  Headers,  // From the connection to the end of the headers.
  Waiting,  // For the handler.
  Body,     // Its body is being read for the handler.
  Closing,  // Answered, or given up: what is left of the body is read and thrown away.
};

struct Connection {
  Connection(socket_t socket, std::uint64_t rank) : socket(socket), rank(rank) {}

  const socket_t socket;
  const std::uint64_t rank;  // Threads start their connections in any order: this is the order they came.
  std::atomic<Stage> stage = Stage::Headers;           // Changed under the lock of Connections.
  SteadyClock::time_point since = SteadyClock::now();  // The stage's start; under the same lock.
  std::atomic<std::uint64_t> received = 0;             // Bytes read in the stage.
  bool cut = false;                                    // Under the same lock.
  std::atomic<bool> owes_body = false;  // Announced one, of which the handler has not read the whole.

  // Of the body with its framing: the limit of its content and room for chunk sizes, but not for
  // trailers or extensions without end.
  std::atomic<std::uint64_t> body_budget = std::numeric_limits<std::uint64_t>::max();
  std::atomic<bool> overflowed = false;  // Then nothing more of it is read, not even to be thrown away.
};

// The connection that this thread serves.
thread_local Connection* serving = nullptr;

// The open connections, and the cutting of those that are too slow. Any thread.
class Connections {
 public:
  explicit Connections(const PhoneServerLimits& limits) : limits_(limits) {}

  // False once closing, when the connection is to be closed at once.
  bool open(Connection& connection) {
    const std::lock_guard lock(mutex_);
    if (closing_) return false;
    if (open_.size() >= kMaxConnections) push_out_oldest_waiting_on_its_peer(connection.rank);
    open_.push_back(&connection);
    return true;
  }

  void close(Connection& connection) {
    const std::lock_guard lock(mutex_);
    std::erase(open_, &connection);
  }

  void enter(Connection& connection, Stage stage) {
    const std::lock_guard lock(mutex_);
    enter_locked(connection, stage);
  }

  // False when as many bodies as allowed are already coming in.
  bool begin_body(Connection& connection) {
    const std::lock_guard lock(mutex_);
    const auto coming =
        std::ranges::count(open_, Stage::Body, [](const Connection* open) { return open->stage.load(); });
    if (static_cast<std::size_t>(coming) >= limits_.bodies) return false;
    enter_locked(connection, Stage::Body);
    return true;
  }

  void cut_overdue(SteadyClock::time_point now) {
    const std::lock_guard lock(mutex_);
    for (Connection* connection : open_) {
      // Receiving alone, so that a body cut short is still answered.
      if (!connection->cut && is_overdue(*connection, now)) {
        cut(*connection, connection->stage == Stage::Headers ? kBothDirections : kReceiving);
      }
    }
  }

  void cut_all() {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    for (Connection* connection : open_) cut(*connection, kBothDirections);
  }

 private:
  static void enter_locked(Connection& connection, Stage stage) {
    connection.stage = stage;
    connection.since = SteadyClock::now();
    connection.received = 0;
  }

  bool is_overdue(const Connection& connection, SteadyClock::time_point now) const {
    const auto elapsed = now - connection.since;
    switch (connection.stage) {
      case Stage::Headers:
        return elapsed > limits_.headers;
      case Stage::Waiting:
        return false;
      case Stage::Body:
        return is_too_slow(connection.received, elapsed);
      case Stage::Closing:
        return connection.owes_body ? is_too_slow(connection.received, elapsed) : elapsed > limits_.headers;
    }
    return false;
  }

  bool is_too_slow(std::uint64_t received, SteadyClock::duration elapsed) const {
    const std::chrono::duration<double> rated = elapsed - limits_.body_grace;
    return elapsed > limits_.body_time ||
           (rated.count() > 0 &&
            static_cast<double>(received) < rated.count() * limits_.body_bytes_per_second);
  }

  // One that is still sending its headers, or that was answered and is sending what is left of its body:
  // no handler waits on either. Never one that came after the newcomer, which has had less time.
  void push_out_oldest_waiting_on_its_peer(std::uint64_t newcomer) {
    Connection* oldest = nullptr;
    for (Connection* connection : open_) {
      const Stage stage = connection->stage;
      if ((stage == Stage::Headers || stage == Stage::Closing) && !connection->cut &&
          connection->rank < newcomer && (!oldest || connection->since < oldest->since)) {
        oldest = connection;
      }
    }
    if (oldest) cut(*oldest, kBothDirections);
  }

  static void cut(Connection& connection, int directions) {
    connection.cut = true;
    ::shutdown(connection.socket, directions);
  }

  const PhoneServerLimits limits_;
  std::mutex mutex_;
  std::vector<Connection*> open_;
  bool closing_ = false;
};

// The library's own stream will not write to a peer that has stopped sending, as one with a cut body has.
// It also counts what the connection has received, for the watch.
class AnsweringStream final : public httplib::Stream {
 public:
  AnsweringStream(Stream& inner, Connection& connection) : inner_(inner), connection_(connection) {}

  bool is_writable() const override { return true; }
  ssize_t write(const char* bytes, std::size_t size) override {
    return httplib::detail::send_socket(socket(), bytes, size, 0);
  }

  bool is_readable() const override { return inner_.is_readable(); }
  ssize_t read(char* bytes, std::size_t size) override {
    if (connection_.stage == Stage::Headers && connection_.received > kMaxHeadBytes) return -1;
    if (connection_.stage == Stage::Body && connection_.received > connection_.body_budget) {
      connection_.overflowed = true;
      return -1;
    }
    const ssize_t count = inner_.read(bytes, size);
    if (count > 0) connection_.received += static_cast<std::uint64_t>(count);
    return count;
  }
  socket_t socket() const override { return inner_.socket(); }
  void get_remote_ip_and_port(std::string&, int&) const override {}
  void get_local_ip_and_port(std::string&, int&) const override {}

 private:
  Stream& inner_;
  Connection& connection_;
};

// The methods that the library reads a request of; it turns the others away before any handler.
bool is_known_method(std::string_view method) {
  static constexpr std::string_view kKnown[] = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
  return std::ranges::find(kKnown, method) != std::end(kKnown);
}

std::optional<std::size_t> announced_length(const httplib::Request& request) {
  if (!request.has_header("Content-Length")) return 0;
  return parse_number<std::size_t>(request.get_header_value("Content-Length"));
}

bool announces_body(const httplib::Request& request) {
  return request.has_header("Transfer-Encoding") || announced_length(request) != 0;
}

// Leaves the library nothing to interpret: no path to match, no form to parse, nothing to inflate, and
// no body that ends with its connection, which could not be told from one cut short.
void keep_raw(httplib::Request& request) {
  request.path = "/";
  request.ranges.clear();
  request.headers.erase("Content-Type");
  request.headers.erase("Content-Encoding");
  if (!request.has_header("Content-Length")) request.set_header("Content-Length", "0");
}

// A length that is not a plain number is refused, since the library would take it as none.
std::expected<std::uintmax_t, BodyError> read_capped(const httplib::ContentReader& read,
                                                     std::optional<std::size_t> announced, std::size_t limit,
                                                     const BodyWriter& write) {
  if (!announced) return std::unexpected(BodyError::Interrupted);
  std::size_t taken = 0;
  std::optional<BodyError> refused;
  const bool whole = read([&](const char* bytes, std::size_t size) {
    if (size > limit - taken) {
      refused = BodyError::TooLarge;
    } else if (!write({bytes, size})) {
      refused = BodyError::Unwritten;
    }
    taken += size;
    return !refused;
  });
  if (refused) return std::unexpected(*refused);
  if (!whole) return std::unexpected(BodyError::Interrupted);
  return taken;
}

// A browser reads the answer only once it has sent its whole body, and closing on unread bytes would
// reset the connection before that.
void drain(httplib::Stream& stream) {
  ::shutdown(stream.socket(), kSending);
  char bytes[16384];
  for (std::size_t drained = 0; drained < kMaxDrainedBytes;) {
    const auto count = stream.read(bytes, sizeof bytes);
    if (count <= 0) return;
    drained += static_cast<std::size_t>(count);
  }
}

void write(const PhoneResponse& response, httplib::Response& out) {
  out.status = response.status;
  out.set_content(response.body, response.content_type);
}

class Listener final : public PhoneServer, httplib::Server {
 public:
  Listener(PhoneServer::Handler handler, const PhoneServerLimits& limits)
      : handler_(std::move(handler)), limits_(limits), connections_(limits) {
    new_task_queue = [] { return new ConnectionThreads; };
    set_tcp_nodelay(true);
    set_socket_options([](socket_t) {});  // The library's would let another program share the port.
    set_default_headers(kSecurityHeaders);
    take_every_request();
  }

  ~Listener() override {
    stop_listening();
    connections_.cut_all();
  }

  Result<> open() {
    port_ = bind_to_any_port("0.0.0.0");
    if (port_ < 0) return fail(last_system_error());
    ::listen(svr_sock_, SOMAXCONN);  // The library's backlog of 5 stalls a burst of connections.
    try {
      watch_ = std::jthread([this](std::stop_token stop) { watch(stop); });
      thread_ = std::jthread([this] { accept_connections(); });
    } catch (const std::system_error& error) {
      httplib::detail::close_socket(svr_sock_);
      return fail(error.what());
    }
    while (!is_running() && !finished_) std::this_thread::yield();  // Until then, stop() does nothing.
    return {};
  }

  int port() const override { return port_; }
  bool finished() const override { return finished_; }

  void stop_listening() override {
    if (svr_sock_ != INVALID_SOCKET) stop();
  }

 private:
  void accept_connections() {
    try {
      listen_after_bind();
    } catch (const std::system_error& error) {
      kLog.warn("Envoi depuis le telephone interrompu", {{"error", error.what()}});
    }
    finished_ = true;
  }

  void watch(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any tick;
    std::unique_lock lock(mutex);
    while (!tick.wait_for(lock, stop, kWatchInterval, [&] { return stop.stop_requested(); })) {
      connections_.cut_overdue(SteadyClock::now());
    }
  }

  void take_every_request() {
    set_pre_routing_handler([this](const httplib::Request& in, httplib::Response& out) {
      if (in.method == "POST") return HandlerResponse::Unhandled;
      write(handler_({in.method, in.target}), out);
      return HandlerResponse::Handled;
    });
    // The library has answered 400 to a method it does not know, but the request line was read.
    set_error_handler(HandlerWithResponse([this](const httplib::Request& in, httplib::Response& out) {
      if (is_known_method(in.method) || (in.version != "HTTP/1.1" && in.version != "HTTP/1.0")) {
        return HandlerResponse::Unhandled;
      }
      write(handler_({in.method, in.target}), out);
      return HandlerResponse::Handled;
    }));
    Post("/", [this](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& read) {
      Connection& connection = *serving;
      const auto read_body = [&](std::size_t limit,
                                 const BodyWriter& write) -> std::expected<std::uintmax_t, BodyError> {
        if (!connections_.begin_body(connection)) return std::unexpected(BodyError::Busy);
        connection.body_budget = limit + limit / 16 + kMaxHeadBytes;
        const auto body = read_capped(read, announced_length(in), limit, write);
        if (body) connection.owes_body = false;
        connections_.enter(connection, Stage::Waiting);
        return body;
      };
      write(handler_({in.method, in.target, read_body}), out);
    });
  }

  // Replaces the library's loop, whose connections can be neither drained nor cut.
  bool process_and_close_socket(socket_t socket) override {
    const auto silence = std::chrono::floor<std::chrono::seconds>(limits_.silence);
    const auto silence_micros =
        std::chrono::duration_cast<std::chrono::microseconds>(limits_.silence - silence);
    Connection connection(socket, accepted_rank);
    serving = &connection;
    if (connections_.open(connection)) {
      httplib::detail::process_client_socket(
          socket, silence.count(), silence_micros.count(), silence.count(), silence_micros.count(),
          [&](httplib::Stream& stream) { return serve(AnsweringStream(stream, connection), connection); });
    }
    connections_.close(connection);
    httplib::detail::close_socket(socket);
    return true;
  }

  bool serve(AnsweringStream&& stream, Connection& connection) {
    bool asked = false;
    bool closed = false;
    const bool answered = process_request(stream, /*close_connection=*/true, closed, [&](auto& request) {
      asked = true;
      connections_.enter(connection, Stage::Waiting);
      connection.owes_body = announces_body(request);
      keep_raw(request);
    });
    connections_.enter(connection, Stage::Closing);
    if (answered && asked && !connection.overflowed) {
      drain(stream);
    } else if (asked) {
      kLog.warn("Reponse au telephone non envoyee", {{"error", "connexion coupee"}});
    }
    return answered;
  }

  const PhoneServer::Handler handler_;
  const PhoneServerLimits limits_;
  int port_ = 0;
  Connections connections_;
  std::atomic<bool> finished_ = false;
  std::jthread watch_;
  std::jthread thread_;  // Last, so that it is joined before the rest goes.
};

}  // namespace

Result<std::unique_ptr<PhoneServer>> PhoneServer::start(Handler handler, PhoneServerLimits limits) {
  auto listener = std::make_unique<Listener>(std::move(handler), limits);
  RETURN_IF_ERROR(listener->open());
  return listener;
}

}  // namespace veltra
