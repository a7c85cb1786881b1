/*
 * Sends one file to the share service by PUT requests, each carrying the bytes from one offset.
 * The loop in `upload_share_file` reads a chunk, sends it under the token of the user who began,
 * and takes its next offset from the answer. Refusals, lost connections and answers without
 * progress share one counter of failures.
 */
#include "assistance/share_upload.h"

#include <algorithm>
#include <fstream>

#include "assistance/share_files.h"
#include "assistance/share_service.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// 4,194,304 bytes: a file of 10 MiB goes as chunks of 4, 4 and 2 MiB.
constexpr std::uint64_t kChunkBytes = 4 << 20;
constexpr int kMaxAttempts = 4;
constexpr const char* kIncomplete = "Fichier refusé par le serveur : envoi incomplet.";

// `offset` must not exceed `total`, or the unsigned subtraction wraps. At `offset == total` the
// chunk is empty and the read still succeeds. A file that has shrunk since it was measured fails
// here.
Result<std::string> read_share_chunk(const fs::path& file, std::uint64_t offset, std::uint64_t total) {
  std::ifstream stream(file, std::ios::binary);
  std::string chunk(std::min(kChunkBytes, total - offset), '\0');
  stream.seekg(static_cast<std::streamoff>(offset));
  if (!stream.read(chunk.data(), std::ssize(chunk))) return fail(kUnreadableFile);
  return chunk;
}

// Under the token of `user_key` alone: a file begun for one fitter never goes on under another's.
ShareResult send_chunk(AppState& state, const ShareUpload& upload, std::string_view user_key,
                       std::uint64_t offset, std::string chunk) {
  const auto path = fmt::format("/shares/{}/files/{}?offset={}", upload.share_id, upload.client_id, offset);
  ASSIGN_OR_RETURN(HttpRequest request, signed_share_request(state, Method::Put, path, 120s, user_key));
  const HttpResult response =
      state.http.send(request.with_body(std::move(chunk), "application/octet-stream"));
  if (response) return read_share_answer(*response);
  kShareLog.warn("Partage : envoi d'un fichier interrompu", {{"error", response.error().description}});
  return std::unexpected(ShareRequestError{"Envoi interrompu : vérifiez la connexion puis réessayez."});
}

// The position that an answer names, within the file.
std::optional<std::uint64_t> position_in(JsonView answer, std::uint64_t total) {
  const std::optional<std::int64_t> received = answer["received"].integer();
  if (!received || *received < 0) return std::nullopt;
  return std::min(static_cast<std::uint64_t>(*received), total);
}

// A lost connection has status 0, but so has a change of user, hence the first test: waiting would
// not bring the session back.
bool is_transient(const ShareRequestError& error) {
  return !error.another_user && (error.status == 0 || error.status >= 500);
}

}  // namespace

Result<> upload_share_file(AppState& state, const ShareUpload& upload) {
  ASSIGN_OR_RETURN(const fs::path file, check_share_file_path(state.data_dir, upload.path));
  std::error_code size_error;
  const std::uint64_t total = fs::file_size(file, size_error);
  if (size_error) return fail(kUnreadableFile);

  // The fitter who begins it: the file is theirs, and so is the share. Each chunk's token is checked
  // to be theirs.
  const std::string user_key = state.auth.session().user_key();

  std::uint64_t offset = std::min(upload.received, total);
  int failures = 0;  // In a row.
  for (;;) {
    ASSIGN_OR_RETURN(std::string chunk, read_share_chunk(file, offset, total));
    const ShareResult answer = send_chunk(state, upload, user_key, offset, std::move(chunk));

    if (answer) {
      // An answer without a usable position counts as the whole file received, so that it must
      // also say "complete" or the upload fails just below.
      const std::uint64_t received = position_in(*answer, total).value_or(total);
      const Json progress{{"clientId", upload.client_id}, {"sent", received}, {"total", total}};
      state.host.events.send("share-upload", dump_json(progress));
      if (JsonView(*answer)["complete"].boolean() == true) return {};

      // Only progress clears the counter. An answer that repeats the same offset, or goes back,
      // counts as a failure, which bounds the loop.
      failures = received > offset ? 0 : failures + 1;
      if (received == total || failures == kMaxAttempts) return fail(kIncomplete);
      offset = received;
      continue;
    }

    const ShareRequestError& error = answer.error();
    // Tested before the wait: three transient failures in a row wait 2, 4 and 6 seconds, and the
    // fourth returns at once.
    if (++failures == kMaxAttempts) return fail(error.message);
    if (is_transient(error)) {
      state.clock.sleep(failures * 2s);
    } else if (const auto held = position_in(error.body, total); held && error.status == 409) {
      // A conflict that names a position resumes there without waiting. It still counts as a
      // failure, so that repeated conflicts end too.
      offset = *held;
    } else {
      return fail(error.message);
    }
  }
}

}  // namespace veltra
