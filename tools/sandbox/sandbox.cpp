/*
 * Runs the made-up laboratory: one JSON state, guarded by one mutex, behind an HTTP server. A
 * request passes through the traffic layer's carry to answer, which serves it from the state and
 * saves before the response leaves. The setters change the same state through edit, so they too
 * are locked and saved.
 */
#include "sandbox/sandbox.h"

#include <stdexcept>

#include "base/crypto.h"
#include "base/files.h"

namespace veltra::sandbox {
namespace {

// A file that exists but holds no JSON object throws instead of giving way to a new practice, so
// its content is not overwritten.
Json initial_state(const SandboxOptions& options) {
  if (!is_file(options.state_file)) return made_up_practice(options.clock->now());
  std::optional<Json> state = parse_json(read_file(options.state_file).value_or(""));
  if (!state || !state->is_object()) throw std::runtime_error("cannot read " + to_utf8(options.state_file));
  return *std::move(state);
}

// The random name keeps sandboxes without a state file out of each other's uploads.
fs::path uploads_dir_of(const SandboxOptions& options) {
  if (!options.state_file.empty()) return options.state_file.parent_path() / "uploads";
  return fs::temp_directory_path() / ("veltra-uploads-" + uuid_v4());
}

}  // namespace

// Members are initialised in the order of their declaration, so the server comes last: its handler
// uses the options, the folder, the mutex and the state.
Sandbox::Sandbox(SandboxOptions options)
    : options_(std::move(options)),
      uploads_dir_(uploads_dir_of(options_)),
      state_(initial_state(options_)),
      server_([this](const Request& request) { return carry(request, [&] { return answer(request); }); }) {
  // The server already exists here and may be answering, so the first save takes the lock too.
  const std::lock_guard lock(state_mutex_);
  if (!is_file(options_.state_file)) save();
}

Sandbox::~Sandbox() {
  // Comes before the removal, since requests being served use the uploads folder. Uploads beside a
  // state file are kept.
  set_offline(true);
  std::error_code ignored;
  if (options_.state_file.empty()) fs::remove_all(uploads_dir_, ignored);
}

Services Sandbox::services() const {
  const std::string origin = server_.origin();
  return {.auth_base = origin + std::string(kAuthPrefix),
          .api_base = origin,
          .web_base = origin + "/web",
          .order_site = origin + "/web/orders",
          .shares_base = origin + std::string(kSupportPrefix),
          .tickets_base = origin + std::string(kSupportPrefix),
          .update_base = origin + std::string(kUpdatePrefix)};
}

void Sandbox::set_offline(bool offline) {
  set_down(offline);
  offline ? server_.close() : server_.open();
}

void Sandbox::set_token_lifetime(std::chrono::seconds lifetime) {
  edit([&](Json& state) { state["tokenLifetime"] = lifetime.count(); });
}

void Sandbox::expire_access_tokens() {
  edit([](Json& state) { state["accessTokens"].clear(); });
}

void Sandbox::revoke_refresh_tokens() {
  edit([](Json& state) { state["refreshTokens"].clear(); });
}

std::string Sandbox::access_token(const User& user) {
  std::string token;
  // Issued inside edit, so that the token is in the state, and on disk, before anyone can present
  // it.
  edit([&](Json& state) { token = issue_access_token(state, user.id, options_.clock->now()); });
  return token;
}

void Sandbox::force_lens_parameter(const std::string& name, double value) {
  // put_lens looks this up at each write; lenses stored earlier keep their values.
  edit([&](Json& state) { state["forcedParameters"][name] = value; });
}

void Sandbox::add_wearers(int count) {
  edit([&](Json& state) { add_crowd(state, count, options_.clock->now()); });
}

Json Sandbox::state() const {
  const std::lock_guard lock(state_mutex_);
  return state_;
}

// The lock is held while the change runs, so the change must not call state(), edit() or a setter:
// the mutex is not recursive.
void Sandbox::edit(const std::function<void(Json&)>& change) {
  const std::lock_guard lock(state_mutex_);
  change(state_);
  save();
}

Response Sandbox::answer(const Request& request) {
  Response response;
  {
    const std::lock_guard lock(state_mutex_);
    response = serve(request, state_, options_.clock->now(), server_.origin(), uploads_dir_);
    // Still under the lock, so that the file matches the state that this request left. A GET
    // writes nothing.
    if (request.method != "GET") save();
  }
  // The rest of the work runs without the lock, so other requests are served meanwhile. If it
  // throws, the caller gets a 500, but the state saved above stays.
  if (const auto finish = std::exchange(response.finish, nullptr)) {
    try {
      finish(response);
    } catch (const std::exception& error) {
      response = json_response({{"error", error.what()}}, 500);
    }
  }
  return response;
}

// The caller must hold state_mutex_, as this reads the whole state.
void Sandbox::save() const {
  if (options_.state_file.empty()) return;
  if (const auto saved = replace_file(options_.state_file, dump_json(state_)); !saved) {
    throw std::runtime_error("cannot write " + to_utf8(options_.state_file) + ": " + saved.error());
  }
}

}  // namespace veltra::sandbox
