/*
 * Prepares files for a share and carries the share commands to the assistance service. A file or a
 * body of bytes is first hashed and described to the caller; creating, listing, answering,
 * submitting and withdrawing then each go through `shares_request`, and `share_command_reply`
 * turns the result into a reply. The service's answer to a creation, a message or a submission
 * must name what it confirms, or it is reported as a failure. Where a share came from is kept in
 * the local database under its client id, and joined again to the shares when they are listed.
 */
#include <functional>

#include "assistance/payloads.h"
#include "assistance/share_files.h"
#include "assistance/share_service.h"
#include "assistance/share_upload.h"
#include "base/identifier.h"
#include "base/text.h"
#include "commands/areas.h"
#include "database/share_origins.h"
#include "photos/file_types.h"
#include "photos/picture_size.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

// Creating and submitting a share wait up to the long limit; the other requests made here take the
// short one.
constexpr auto kShortTimeout = 20s;
constexpr auto kLongTimeout = 60s;

// An answer that does not name what it confirms confirms nothing. Sent again, the same client ids are
// received once and a share is submitted once.
ShareResult confirmed(ShareResult answer, const std::function<bool(JsonView)>& names_it) {
  // A request that already failed passes through unchanged, so its own message and body reach the
  // caller; `names_it` is called on a received answer alone.
  if (!answer || names_it(*answer)) return answer;
  kShareLog.warn("Partage : reponse sans confirmation");
  return std::unexpected(ShareRequestError{
      "Le serveur de l'assistance n'a pas confirmé l'envoi : renvoyez-le, rien ne sera reçu deux fois."});
}

// An absent member and a blank one count alike: "id" holding two spaces names nothing.
bool names_text(JsonView answer, const char* name) {
  return !trim(answer[name].text_or("")).empty();
}

// On success the answer sits under `key`. On failure the `missing` member of the service's error
// body travels beside the message, so the caller can tell what the service lacked.
Json share_command_reply(const char* key, ShareResult result) {
  if (result) return success({{key, *std::move(result)}});
  const ShareRequestError& error = result.error();
  return failure(error.message, {{"missing", JsonView(error.body)["missing"].json()}});
}

Json preparation_reply(const Result<HashedFile>& file) {
  if (!file) return failure(file.error());
  return success({{"path", to_utf8(file->path)},
                  {"contentType", file->content_type},
                  {"sizeBytes", file->size_bytes},
                  {"sha256", file->sha256}});
}

Reply prepare_share_attachment(AppState& state, const std::string& path) {
  return preparation_reply(prepare_share_file(state.data_dir, path));
}

// The pages make pictures and JSON, and neither has metadata to lose.
Reply prepare_share_bytes(AppState& state, const Call& call) {
  // `fail` ends the call with an error, while `failure` builds an ordinary Json reply that carries
  // a message.
  if (!call.body) return fail("Contenu attendu en octets");
  // The type is read from the bytes themselves. A recognised type other than PDF counts as a
  // picture; anything else must parse as JSON, so a PDF is refused here although its type is
  // known.
  const std::optional<FileType> type = sniff_file_type(*call.body);
  const bool is_picture = type && type->kind != FileKind::Pdf;
  if (!is_picture && !parse_json(*call.body)) return failure("Contenu non pris en charge par le partage");
  // Whoever opens the share would decode it whole.
  if (const Result<> drawable = check_picture_size(*call.body); is_picture && !drawable) {
    // The size check runs on JSON bytes too, but its verdict counts for a picture alone.
    return failure(drawable.error());
  }

  // `is_picture` implies that `type` holds a value, which makes both dereferences below valid;
  // JSON has no sniffed type and gets its extension and media type by name.
  const auto file =
      write_share_outbox_file(state.data_dir, *call.body, is_picture ? type->extension : "json");
  if (!file) return fail("Fichier non préparé (disque plein ?)");
  return preparation_reply(hash_share_file(*file, is_picture ? type->media_type : "application/json"));
}

Reply clear_share_outbox(AppState& state) {
  remove_share_outbox(state.data_dir);
  return {};
}

// Reads the record the caller sent, not the service's answer. If one of the three ids is missing
// nothing is stored, and the share is later listed without an origin. An absent `includeName`
// compares unequal to true and is stored as false.
void remember_origin(AppState& state, JsonView record) {
  const auto client_id = record["clientId"].text();
  const auto wearer_id = record["origin"]["wearerId"].text();
  const auto file_id = record["origin"]["fileId"].text();
  if (!client_id || !wearer_id || !file_id) return;
  const bool include_name = record["includeName"].boolean() == true;
  database::set_share_origin(state.db, *client_id, *wearer_id, *file_id, include_name);
}

// The payload is built and checked before any request leaves. An answer without an id or a
// reference is a failure even though the request went through, and no origin is remembered for it.
Reply create_share(AppState& state, const Json& record) {
  const Result<Json> payload = build_share_payload(record);
  if (!payload) return failure(payload.error());

  ShareResult share = shares_request(state, Method::Post, "/shares", *payload, kLongTimeout);
  if (share && !(names_text(*share, "id") && names_text(*share, "reference")))
    return failure(kUnreadableShareAnswer);
  if (share) {
    remember_origin(state, record);
    kShareLog.info("Partage créé", {{"reference", JsonView(*share)["reference"].text_or("?")}});
  }
  // The move comes last because the log line above still reads the reference from `share`.
  return share_command_reply("share", std::move(share));
}

// Joins on the client id. With shares "a" and "b" and a stored origin for "a" alone, both are
// copied in their order and the first gains an "origin" member.
Json with_origins(AppState& state, JsonView shares) {
  const auto origins = database::share_origins(state.db);
  Json list = Json::array();
  for (const JsonView share : shares.items()) {
    list.push_back(share.json());
    const auto client_id = share["clientId"].text();
    if (client_id && origins.contains(*client_id)) list.back()["origin"] = origins.at(*client_id);
  }
  return list;
}

Reply get_shares(AppState& state) {
  ShareResult answer = shares_request(state, Method::Get, "/shares", std::nullopt, kShortTimeout);
  // The new list is complete before the assignment replaces the answer that the view reads from.
  if (answer) answer = with_origins(state, JsonView(*answer)["shares"]);
  return share_command_reply("shares", std::move(answer));
}

Reply get_share(AppState& state, const std::string& id) {
  // The id becomes part of the request path, so it is validated before the path is built; the
  // commands below do the same.
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  ShareResult share = shares_request(state, Method::Get, "/shares/" + id, std::nullopt, kShortTimeout);
  // A mark that fails only leaves the badge on.
  if (share)
    std::ignore =
        shares_request(state, Method::Post, "/shares/" + id + "/read", Json::object(), kShortTimeout);
  return share_command_reply("share", std::move(share));
}

Reply reply_share(AppState& state, const std::string& id, const std::string& client_id,
                  const std::string& text) {
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  RETURN_IF_ERROR(validate_identifier(client_id, "clientId"));
  if (trim(text).empty()) return failure("Message vide");
  if (auto length = check_text_length(text, kLongestShareReply, "Message trop long"); !length)
    return failure(length.error());
  // The text leaves trimmed: " Bonjour " is sent as "Bonjour".
  const Json message{{"clientId", client_id}, {"text", trim(text)}};
  return share_command_reply(
      "message",
      confirmed(shares_request(state, Method::Post, "/shares/" + id + "/messages", message, kShortTimeout),
                [](JsonView answer) { return names_text(answer, "id"); }));
}

Reply submit_share(AppState& state, const std::string& id) {
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  // Confirms a submission when the answer carries the same id and a status other than "draft". An
  // absent status is read as "draft", so an answer holding the id alone confirms nothing.
  const auto submitted = [&](JsonView share) {
    return share["id"].text() == id && share["status"].text_or("draft") != "draft";
  };
  return share_command_reply(
      "share", confirmed(shares_request(state, Method::Post, "/shares/" + id + "/submit", Json::object(),
                                        kLongTimeout),
                         submitted));
}

Reply withdraw_share(AppState& state, const std::string& id) {
  RETURN_IF_ERROR(validate_identifier(id, "id"));
  return share_command_reply(
      "done", shares_request(state, Method::Delete, "/shares/" + id, std::nullopt, kShortTimeout));
}

// An absent `received` becomes 0. The braces fill the upload request by position, so their order
// must follow its members.
Reply upload(AppState& state, const std::string& share_id, const std::string& client_id,
             const std::string& path, std::optional<std::uint64_t> received) {
  RETURN_IF_ERROR(validate_identifier(share_id, "shareId"));
  RETURN_IF_ERROR(validate_identifier(client_id, "clientId"));
  return outcome(upload_share_file(state, {share_id, client_id, path, received.value_or(0)}));
}

}  // namespace

// The names after a handler match its parameters after `state`, in order: for `reply_share`, "id",
// "clientId" and "text". `add_raw` hands over the whole call, which `prepare_share_bytes` needs to
// reach the body.
void add_share_commands(CommandTable& table) {
  table.add("prepare_share_attachment", Kind::Async, prepare_share_attachment, "filePath");
  table.add_raw("prepare_share_bytes", Kind::Async, prepare_share_bytes);
  table.add("clear_share_outbox", Kind::Sync, clear_share_outbox);
  table.add("create_share", Kind::Async, create_share, "share");
  table.add("get_shares", Kind::Async, get_shares);
  table.add("get_share", Kind::Async, get_share, "id");
  table.add("reply_share", Kind::Async, reply_share, "id", "clientId", "text");
  table.add("submit_share", Kind::Async, submit_share, "id");
  table.add("withdraw_share", Kind::Async, withdraw_share, "id");
  table.add("upload_share_file", Kind::Async, upload, "shareId", "clientId", "path", "received");
}

}  // namespace veltra
