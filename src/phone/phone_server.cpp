#include "phone/phone_server.h"

#include <httplib.h>

#include <set>
#include <thread>

#include "base/files.h"
#include "base/guarded.h"
#include "base/log.h"
#include "base/task_pool.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::phone_upload"};

constexpr std::size_t kMaxConnections = 32;
constexpr time_t kSilenceSeconds = 20;  // After which a phone is taken to be gone.
constexpr std::size_t kMaxDrainedBytes = 64 << 20;

// Of shutdown(); the names differ between systems.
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

class ConnectionThreads final : public httplib::TaskQueue {
  void enqueue(std::function<void()> task) override { pool_->post(std::move(task)); }
  void shutdown() override { pool_.reset(); }

  std::optional<TaskPool> pool_{std::in_place, kMaxConnections};
};

// The library's own stream will not write to a peer that has stopped sending, as one with a cut body has.
class AnsweringStream final : public httplib::Stream {
 public:
  explicit AnsweringStream(Stream& inner) : inner_(inner) {}

  bool is_writable() const override { return true; }
  ssize_t write(const char* bytes, std::size_t size) override {
    return httplib::detail::send_socket(socket(), bytes, size, 0);
  }

  bool is_readable() const override { return inner_.is_readable(); }
  ssize_t read(char* bytes, std::size_t size) override { return inner_.read(bytes, size); }
  socket_t socket() const override { return inner_.socket(); }
  void get_remote_ip_and_port(std::string&, int&) const override {}
  void get_local_ip_and_port(std::string&, int&) const override {}

 private:
  Stream& inner_;
};

// Leaves the library nothing to interpret: no path to match, no form to parse, nothing to inflate, and
// no body that ends with its connection, which could not be told from one cut short.
void keep_raw(httplib::Request& request) {
  request.path = "/";
  request.ranges.clear();
  request.headers.erase("Content-Type");
  request.headers.erase("Content-Encoding");
  if (!request.has_header("Content-Length")) request.set_header("Content-Length", "0");
}

std::expected<std::string, BodyError> read_capped(const httplib::ContentReader& read, std::size_t limit) {
  std::string body;
  bool too_large = false;
  const bool whole = read([&](const char* bytes, std::size_t size) {
    too_large = size > limit - body.size();
    if (!too_large) body.append(bytes, size);
    return !too_large;
  });
  if (too_large) return std::unexpected(BodyError::TooLarge);
  if (!whole) return std::unexpected(BodyError::Interrupted);
  return body;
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
  explicit Listener(PhoneServer::Handler handler) : handler_(std::move(handler)) {
    new_task_queue = [] { return new ConnectionThreads; };
    set_tcp_nodelay(true);
    set_socket_options([](socket_t) {});  // The library's would let another program share the port.
    set_default_headers(kSecurityHeaders);
    take_every_request();
  }

  ~Listener() override {
    stop_listening();
    connections_.with([this](const auto& open) {
      closing_ = true;
      for (const socket_t connection : open) ::shutdown(connection, kBothDirections);
    });
  }

  Result<> open() {
    port_ = bind_to_any_port("0.0.0.0");
    if (port_ < 0) return fail(last_system_error());
    ::listen(svr_sock_, SOMAXCONN);  // The library's backlog of 5 stalls a burst of connections.
    try {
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

  void take_every_request() {
    set_pre_routing_handler([this](const httplib::Request& in, httplib::Response& out) {
      if (in.method == "POST") return HandlerResponse::Unhandled;
      write(handler_({in.method, in.target}), out);
      return HandlerResponse::Handled;
    });
    Post("/", [this](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& read) {
      const std::lock_guard turn(post_mutex_);
      write(handler_({in.method, in.target, [&](std::size_t limit) { return read_capped(read, limit); }}),
            out);
    });
  }

  // Replaces the library's loop, whose connections can be neither drained nor cut.
  bool process_and_close_socket(socket_t connection) override {
    const bool wanted =
        connections_.with([&](auto& open) { return open.insert(connection).second && !closing_; });
    if (wanted) {
      httplib::detail::process_client_socket(
          connection, kSilenceSeconds, 0, kSilenceSeconds, 0,
          [this](httplib::Stream& stream) { return serve(AnsweringStream(stream)); });
    }
    connections_.with([&](auto& open) { open.erase(connection); });
    httplib::detail::close_socket(connection);
    return true;
  }

  bool serve(AnsweringStream&& stream) {
    bool asked = false;
    bool closed = false;
    const bool answered = process_request(stream, /*close_connection=*/true, closed, [&](auto& request) {
      asked = true;
      keep_raw(request);
    });
    if (answered) {
      drain(stream);
    } else if (asked) {
      kLog.warn("Reponse au telephone non envoyee", {{"error", "connexion coupee"}});
    }
    return answered;
  }

  const PhoneServer::Handler handler_;
  int port_ = 0;
  std::mutex post_mutex_;
  Guarded<std::set<socket_t>> connections_;
  bool closing_ = false;  // Under the lock of `connections_`.
  std::atomic<bool> finished_ = false;
  std::jthread thread_;  // Last, so that it is joined before the rest goes.
};

}  // namespace

Result<std::unique_ptr<PhoneServer>> PhoneServer::start(Handler handler) {
  auto listener = std::make_unique<Listener>(std::move(handler));
  RETURN_IF_ERROR(listener->open());
  return listener;
}

}  // namespace veltra
