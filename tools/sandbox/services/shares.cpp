/*
 * Carries a share from draft to support thread. create_share stores the payload and the announced
 * files, receive_chunk fills those files piece by piece on disk, and submit_share opens the thread
 * once each file is complete; replies follow, and withdrawal empties the share at any stage. The
 * status in the record decides which of these steps is allowed. Client ids let a client repeat a
 * creation or a reply without doubling it, and the received count tells it where to resume an
 * upload.
 */
#include <fstream>

#include "base/crypto.h"
#include "base/files.h"
#include "base/numbers.h"
#include "sandbox/records.h"
#include "sandbox/services/threads.h"
#include "sandbox/support_desk.h"

namespace veltra::sandbox {
namespace {

// 4 << 20 is 4,194,304 bytes, so a larger file has to come in several chunks.
constexpr std::size_t kMaxChunkBytes = 4 << 20;
// check_payload looks at six of these keys by name; the other three are only counted.
constexpr std::size_t kFileKeys = 9;

// Payload members and submittedAt are read through JsonView because they can be absent: the
// payload is null once a share is withdrawn, and a draft has no submittedAt.
Json share_summary(const Json& record) {
  const JsonView share(record);
  const Json& messages = record.at("messages");
  Json summary{{"wearerLabel", share["payload"]["wearer"]["label"].json()},
               {"dossierLabel", share["payload"]["dossier"]["label"].json()},
               {"messageCount", messages.size()},
               {"lastMessageAt", messages.empty() ? Json() : messages.back().at("at")}};
  for (const char* key : {"id", "clientId", "reference", "status", "unread", "createdAt", "submittedAt"}) {
    summary[key] = share[key].json();
  }
  return summary;
}

// received is also the offset at which the next chunk must start. The path on disk stays out of
// the answer.
Json progress_of(const Json& file) {
  return {{"clientId", file.at("clientId")},
          {"received", file.at("received")},
          {"complete", file.at("complete")}};
}

Json with_progress(const Json& share) {
  Json document = share_summary(share);
  document["files"] = Json::array();
  for (const Json& file : share.at("files")) document["files"].push_back(progress_of(file));
  return document;
}

Json& share_of(const Exchange& exchange) {
  return exchange.find("shares", exchange.ids[0]);
}

Response list_shares(Exchange& exchange) {
  // Comes before the records are gathered, so that what it changes shows in this list and cannot
  // disturb the pointers taken below.
  answer_due_support_requests(exchange.state, exchange.now);
  Json list = Json::array();
  for (const Json* share : visible_records(exchange, "shares")) list.push_back(share_summary(*share));
  return json_response({{"shares", list}});
}

// Reading leaves the unread flag alone; the client clears it through mark_read.
Response read_share(Exchange& exchange) {
  Json document = share_summary(share_of(exchange));
  document["messages"] = share_of(exchange)["messages"];
  return json_response(document);
}

Response mark_read(Exchange& exchange) {
  exchange.body({});
  share_of(exchange)["unread"] = false;
  return json_response({{"ok", true}});
}

void check_payload(JsonView payload) {
  required_text(payload, "message");
  required_text(payload["wearer"], "label");
  required_text(payload["context"], "appVersion");
  // At least one consultation is needed, while the list of files may be empty.
  require(!payload["consultations"].items().empty(), "consultations is missing");
  for (const JsonView file : payload["files"].items()) {
    require(file.json().size() == kFileKeys, "a file has nine keys");
    for (const char* key : {"clientId", "consultationId", "kind", "contentType"}) required_text(file, key);
    require(file["sizeBytes"].integer() >= 0, "sizeBytes is missing");
    require(required_text(file, "sha256").size() == 64, "sha256 is no digest");
  }
}

Response create_share(Exchange& exchange) {
  const Json payload = exchange.body(
      {"clientId", "scope", "wearer", "dossier", "worn", "message", "consultations", "files", "context"});
  check_payload(payload);
  // The search spans all accounts, so a client id taken by another account is a conflict. Within
  // the account, a repeated creation gets the progress of the existing share with 200 instead of
  // 201, which is enough to resume its uploads.
  if (const Json* known = find_by_client_id(exchange.state["shares"], required_text(payload, "clientId"))) {
    if (!exchange.can_see(*known)) throw Refusal{409, "another account's share"};
    return json_response(with_progress(*known));
  }

  const std::string id = next_id(exchange.state, "s");
  Json files = Json::array();
  for (const JsonView announced : JsonView(payload)["files"].items()) {
    // The file is named by its place in the list, the first being <id>/0, so no text from the
    // client enters the path. files.size() must be read before the push_back below.
    const fs::path stored_at = exchange.uploads_dir / id / std::to_string(files.size());
    files.push_back(announced.json());
    files.back().update({{"received", 0}, {"complete", false}, {"storedAt", to_utf8(stored_at)}});
  }
  const Json share{{"id", id},
                   {"clientId", payload["clientId"]},
                   {"reference", next_reference(exchange.state, "shares", "P")},
                   {"account", exchange.user().at("account")},
                   {"status", "draft"},
                   {"unread", false},
                   {"createdAt", format_utc(exchange.now)},
                   {"payload", payload},
                   {"files", files},
                   {"messages", Json::array()}};
  // The share goes in only after next_reference has counted the collection: with four shares
  // there, this one becomes P-0005.
  exchange.state["shares"][id] = share;
  return json_response(with_progress(share), 201);
}

// Bytes that do not match their digest are thrown away.
void store_chunk(Json& file, std::uint64_t offset, std::string_view chunk) {
  const fs::path path = to_path(file["storedAt"].get<std::string>());
  fs::create_directories(path.parent_path());
  // Offset zero starts the file afresh, which also clears what a failed digest left behind.
  // Appending is right for any other offset because receive_chunk has already matched it to the
  // received count.
  std::ofstream stream(path, std::ios::binary | (offset == 0 ? std::ios::trunc : std::ios::app));
  if (!stream.write(chunk.data(), std::ssize(chunk)).flush()) throw Refusal{507, "cannot store the file"};

  file["received"] = offset + chunk.size();
  // The digest waits for the last byte. A file of 6,000,000 bytes may come as 4,194,304 and then
  // 1,805,696, and is checked after the second chunk. An empty file still needs one empty chunk at
  // offset 0 to become complete.
  if (file["received"] != file["sizeBytes"]) return;
  if (file["sha256"] != sha256_hex(read_file(path).value_or(""))) {
    // Back to zero, so the next chunk accepted is one at offset 0, and the upload starts over.
    file["received"] = 0;
    throw Refusal{422, "the digest does not match"};
  }
  file["complete"] = true;
}

Response receive_chunk(Exchange& exchange) {
  const Request& request = exchange.request;
  Json& share = share_of(exchange);
  if (share["status"] != "draft") throw Refusal{410, "no longer a draft"};
  // ids[0] is the share's own id, but ids[1] is the client id under which the file was announced.
  Json* file = find_by_client_id(share["files"], exchange.ids[1]);
  if (!file) throw Refusal{404, "no such file"};
  if (request.header("content-type") != "application/octet-stream") throw Refusal{415, "bytes expected"};
  if (request.header("content-length").empty()) throw Refusal{411, "a length is expected"};
  if (!request.header("expect").empty()) throw Refusal{417, "no expectation is met"};
  if (request.body.size() > kMaxChunkBytes) throw Refusal{413, "the chunk is too large"};

  const auto offset = parse_number<std::uint64_t>(find_field(request.query, "offset").value_or(""));
  require(offset.has_value(), "offset is missing");
  if (file->at("received") != *offset) {
    // Answered here rather than thrown, since a Refusal has no room for the count from which the
    // client can go on.
    return json_response({{"error", "wrong offset"}, {"received", file->at("received")}}, 409);
  }
  // Keeps received from ever passing sizeBytes, which store_chunk needs to notice the end of the
  // file.
  require(file->at("sizeBytes") >= *offset + request.body.size(), "more bytes than announced");
  store_chunk(*file, *offset, request.body);
  return json_response(progress_of(*file));
}

// Stamps a message as the fitter's and puts the share back to "new". The reference returned points
// into the message array, so it holds only until the next message is added.
Json& add_message(Exchange& exchange, Json& share, Json message) {
  message.update(
      {{"id", next_id(exchange.state, "m")}, {"author", "fitter"}, {"at", format_utc(exchange.now)}});
  share["status"] = "new";
  return share["messages"].emplace_back(std::move(message));
}

// The question opens the thread.
Response submit_share(Exchange& exchange) {
  exchange.body({});
  Json& share = share_of(exchange);
  if (share["status"] == "withdrawn") throw Refusal{410, "withdrawn"};
  Json missing = Json::array();
  for (const Json& file : share["files"]) {
    // Gathers each unfinished file, so that the client learns of all of them in one answer.
    if (file.at("complete") == false) missing.push_back(file.at("clientId"));
  }
  if (!missing.empty()) return json_response({{"error", "files are missing"}, {"missing", missing}}, 409);
  // A share already submitted skips this and gets its summary again, so a repeated submit does not
  // post the question twice.
  if (share["status"] == "draft") {
    share["submittedAt"] = format_utc(exchange.now);
    add_message(exchange, share, {{"text", share["payload"]["message"]}});
  }
  return json_response(share_summary(share));
}

Response reply(Exchange& exchange) {
  Json& share = share_of(exchange);
  if (share["status"] == "draft" || share["status"] == "withdrawn") throw Refusal{409, "no open thread"};
  const Json message = exchange.body({"clientId", "text"});
  required_text(message, "text");
  const Json* known = find_by_client_id(share["messages"], required_text(message, "clientId"));
  // A client id already in the thread returns the stored message with 200; only a new one is
  // added.
  return known ? json_response(*known) : json_response(add_message(exchange, share, message), 201);
}

Response withdraw_share(Exchange& exchange) {
  // The record itself stays, emptied. It still counts in next_reference, so later references do
  // not repeat, and a repeated creation still finds its client id.
  share_of(exchange).update({{"status", "withdrawn"},
                             {"unread", false},
                             {"payload", nullptr},
                             {"files", Json::array()},
                             {"messages", Json::array()}});
  // share_of has already refused an unknown or foreign id. A share without uploads has no folder,
  // which remove_all accepts.
  fs::remove_all(exchange.uploads_dir / exchange.ids[0]);
  return json_response({{"ok", true}});
}

}  // namespace

void add_share_routes(Routes& routes) {
  const std::string shares = std::string(kSupportPrefix) + "/shares";
  routes.push_back({"GET", shares, list_shares});
  routes.push_back({"POST", shares, create_share});
  routes.push_back({"GET", shares + "/*", read_share});
  routes.push_back({"DELETE", shares + "/*", withdraw_share});
  routes.push_back({"POST", shares + "/*/read", mark_read});
  routes.push_back({"POST", shares + "/*/submit", submit_share});
  routes.push_back({"POST", shares + "/*/messages", reply});
  routes.push_back({"PUT", shares + "/*/files/*", receive_chunk});
}

}  // namespace veltra::sandbox
