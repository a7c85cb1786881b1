/*
 * Runs a console as a child process and talks to it in lines of JSON over a socket pair, which is
 * the child's standard input and output. A request goes out as one line; the reply is found by
 * skipping event lines until a `resolved` or `rejected` one comes. Bytes that follow a line wait
 * in `unread_` for the next read. `kill` and `finish` read what is left before they reap the
 * child, and from then on `pid_` is 0.
 */
#include "faults/console.h"

#include <fcntl.h>
#include <linux/securebits.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <utility>

namespace veltra::faults {
namespace {

constexpr int kPatienceMs = 120'000;

std::vector<std::string> environment(const fs::path& home, const Services& services) {
  std::vector<std::string> variables{"HOME=" + home.string(), "SHARES_API_URL=" + services.shares_base,
                                     "TICKETS_API_URL=" + services.tickets_base};
  // The first of a name is the one that counts.
  for (char** inherited = environ; *inherited != nullptr; ++inherited) variables.emplace_back(*inherited);
  return variables;
}

// The pointers lead into the strings, so `texts` must stay alive and unchanged until the exec. The
// null ends the list for execve.
std::vector<char*> as_pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child of a process that has threads: system calls only.
[[noreturn]] void become_console(int socket, const char* home, const char* errors_file, char** arguments,
                                 char** variables) {
  dup2(socket, STDIN_FILENO);
  dup2(socket, STDOUT_FILENO);
  dup2(open(errors_file, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
  // The fork copied every open descriptor, and other consoles' sockets may be among them. A copy
  // of another child's end left open here would keep its reader from seeing the end of the stream
  // when that child dies.
  closefrom(STDERR_FILENO + 1);
  signal(SIGXFSZ, SIG_IGN);                 // A write beyond the limit fails instead.
  prctl(PR_SET_SECUREBITS, SECBIT_NOROOT);  // Root keeps its files and loses its privileges.
  if (chdir(home) == 0) execve(arguments[0], arguments, variables);
  _exit(127);
}

}  // namespace

bool is_success(const Result<Json>& reply) {
  return reply && *reply != false && JsonView(*reply)["success"].boolean() != false;
}

Console::Console(const fs::path& home, const Services& services) : errors_file_(home / "errors.txt") {
  std::vector<std::string> arguments{VELTRA_CONSOLE, "--auth-base", services.auth_base, "--api-base",
                                     services.api_base};
  // Memory is allocated before the fork: another thread may hold the allocator's lock at that
  // moment, and the child would then wait for it for ever.
  std::vector<std::string> variables = environment(home, services);
  std::vector<char*> argv = as_pointers(arguments);
  std::vector<char*> envp = as_pointers(variables);

  std::array<int, 2> ends{};
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()) != 0) give_up("has no socket");
  pid_ = fork();
  if (pid_ < 0) give_up("cannot start");
  if (pid_ == 0) become_console(ends[1], home.c_str(), errors_file_.c_str(), argv.data(), envp.data());
  close(ends[1]);
  socket_ = ends[0];
}

void Console::send(const Request& request) {
  send_line(dump_json(Json{{"command", request.command}, {"args", request.args}}));
}

void Console::send_line(std::string line) {
  line += '\n';
  for (std::string_view rest = line; !rest.empty();) {
    // MSG_NOSIGNAL turns a write to a dead console into an error, where a SIGPIPE would end the
    // tests. A send may take only part of the line, hence the loop.
    const ssize_t sent = ::send(socket_, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent < 0) give_up("no longer reads");
    rest.remove_prefix(static_cast<std::size_t>(sent));
  }
}

Result<Json> Console::receive() {
  std::optional<Result<Json>> reply = read_reply();
  if (!reply) give_up("ended without a reply");
  return *std::move(reply);
}

Result<Json> Console::try_call(const Request& request) {
  send(request);
  return receive();
}

Json Console::call(std::string command, Json args) {
  Result<Json> reply = try_call({command, std::move(args)});
  if (!reply) give_up(fmt::format("rejected {} with \"{}\"", command, reply.error()));
  return *std::move(reply);
}

void Console::limit_file_size(rlim_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit moves, so that a later call can raise it again, at most to the hard limit.
  // The child inherited its hard limit from this process, which is why getrlimit may ask here.
  limit.rlim_cur = std::min(bytes, limit.rlim_max);
  if (prlimit(pid_, RLIMIT_FSIZE, &limit, nullptr) != 0) give_up("cannot be limited");
}

std::optional<Result<Json>> Console::kill() {
  if (pid_ == 0) return std::nullopt;
  ::kill(pid_, SIGKILL);
  // What the console wrote before it died is still in the socket, and must be read before `reap`
  // closes it.
  std::optional<Result<Json>> reply = read_reply();
  reap();
  return reply;
}

int Console::finish() {
  shutdown(socket_, SHUT_WR);
  if (read_reply()) give_up("answered once too often");
  const int status = reap();
  if (!WIFEXITED(status)) give_up("crashed");
  return WEXITSTATUS(status);
}

// Nothing once the console has ended.
std::optional<std::string> Console::read_line() {
  std::size_t end = unread_.find('\n');
  while (end == std::string::npos) {
    pollfd readable{socket_, POLLIN};
    if (poll(&readable, 1, kPatienceMs) != 1) give_up("hangs");
    std::array<char, 1 << 16> piece;
    const ssize_t size = read(socket_, piece.data(), piece.size());
    if (size <= 0) return std::nullopt;
    const std::size_t searched = unread_.size();
    end = unread_.append(piece.data(), static_cast<std::size_t>(size)).find('\n', searched);
  }
  std::string line = unread_.substr(0, end);
  unread_.erase(0, end + 1);
  return line;
}

std::optional<Result<Json>> Console::read_reply() {
  while (const std::optional<std::string> line = read_line()) {
    // A line that is not JSON becomes null, which has none of the expected keys, and so ends in
    // `give_up`.
    Json message = parse_json(*line).value_or(nullptr);
    if (message.contains("resolved")) return Result<Json>(std::in_place, std::move(message["resolved"]));
    if (const auto text = JsonView(message)["rejected"].text()) return Result<Json>(std::unexpect, *text);
    if (!message.contains("event")) give_up("wrote " + line->substr(0, 200));
  }
  return std::nullopt;
}

int Console::reap() {
  int status = 0;
  // The 0 keeps a later `kill`, such as the destructor's, from signalling a number that the system
  // may have given to another process.
  waitpid(std::exchange(pid_, 0), &status, 0);
  close(socket_);
  return status;
}

void Console::give_up(std::string_view reason) const {
  constexpr std::size_t kQuotedBytes = 4000;
  const std::string errors = read_file(errors_file_).value_or("");
  throw std::runtime_error(fmt::format("The console {}. Its last words:\n{}", reason,
                                       errors.substr(errors.size() - std::min(errors.size(), kQuotedBytes))));
}

}  // namespace veltra::faults
