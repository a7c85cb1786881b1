/*
 * Answers what a phone asks within one upload session: the page, the session's details as JSON,
 * and the photos it posts. handle_phone_request parses the target, has admit copy the session out
 * of the shared slot, then hands a photo to receive_photo, which takes its body in beside others
 * before store_received files them one by one. Requests run on several threads, so the slot is
 * touched only inside slot.with, and the photo count is checked again just before filing.
 */
#include "phone/phone_session.h"

#include <re2/re2.h>

#include <algorithm>

#include "base/crypto.h"
#include "base/form_fields.h"
#include "base/log.h"
#include "base/text.h"
#include "database/local_files.h"
#include "phone/pages.h"
#include "photos/attachment_store.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::phone_upload"};

// The text of too_many() repeats this number, so the two change together.
constexpr std::uint32_t kMaxPhotos = 60;

constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json";

enum class Route { Page, Info, Photo };

// Both views point into the request's target and last no longer than it.
struct Target {
  Route route;
  std::string_view token;
  std::string_view query;
};

PhoneResponse not_found() {
  return {404, kText, "Introuvable"};
}

PhoneResponse phone_json_reply(int status, std::string_view error = "") {
  return {status, kJson, dump_json(Json{{"ok", status == 200}, {"error", error}})};
}

std::optional<Target> parse_target(std::string_view target) {
  // Without a "?", find gives npos, which min turns into the end; the next line clamps too, since
  // substr throws past the end. "/p/abc?side=x" gives the path "/p/abc" and the query "side=x",
  // while "/p/abc" gives an empty query.
  const std::size_t mark = std::min(target.find('?'), target.size());
  const std::string_view query = target.substr(std::min(mark + 1, target.size()));
  std::string_view path = target.substr(0, mark);
  while (path.starts_with('/')) path.remove_prefix(1);

  const std::vector<std::string_view> segments = split(path, '/');
  if (segments[0] != "p") return std::nullopt;
  if (segments.size() == 2) return Target{Route::Page, segments[1], query};
  if (segments.size() == 3 && segments[2] == "info") return Target{Route::Info, segments[1], query};
  if (segments.size() == 3 && segments[2] == "photo") return Target{Route::Photo, segments[1], query};
  return std::nullopt;
}

PhoneResponse too_many() {
  return phone_json_reply(429, "60 photos au plus par envoi : rouvrez la fenêtre Téléphone sur le poste.");
}

// A copy of the session that the request may use, or the answer that turns it away.
std::expected<PhoneSession, PhoneResponse> admit(std::optional<PhoneSession>& session, const Target& target,
                                                 SteadyInstant now) {
  // The token comes first, so a request with a wrong one gets 404 and cannot clear an expired
  // session. Once the slot is empty, whatever token is sent gets 410.
  if (session && !secrets_equal(session->token, target.token)) return std::unexpected(not_found());
  if (session && now > session->expiry) session.reset();
  if (!session) return std::unexpected(PhoneResponse{410, kHtml, render_expired_page()});
  // Refuses before the body is read. This is not the last word: two photos may both be admitted at
  // 59, and the check in store_received then stops the second.
  if (target.route == Route::Photo && session->photo_count >= kMaxPhotos) return std::unexpected(too_many());
  return *session;
}

// `now` must be the instant that admit checked, so that the expiry is not behind it and the
// seconds left are not negative. They are rounded down: 59.9 gives 59.
PhoneResponse describe(AppState& state, const PhoneSession& session, SteadyInstant now) {
  const Json info{
      {"ok", true},
      {"label", session.album.label},
      {"wearerId", or_null(database::wearer_of_file(state.db, session.album.file_id))},
      {"side", side_label(session.album.side)},
      {"protocols", session.album.protocols},
      {"expiresInSeconds", std::chrono::floor<std::chrono::seconds>(session.expiry - now).count()}};
  return {200, kJson, dump_json(info)};
}

// The eye that the phone names, else the session's.
Side side_of(const PhoneAlbum& album, const Fields& query) {
  return parse_side(find_field(query, "side").value_or("")).value_or(album.side);
}

// A phone that names the wearer it shows has its photo filed in a file of theirs alone: the workstation
// may have another wearer open, whatever name they share.
bool is_wearers_file(AppState& state, const PhoneAlbum& album, const Fields& query) {
  const std::optional<std::string> shown = find_field(query, "wearerId");
  // A phone that names no wearer passes. The file is chosen through side_of, as in
  // store_phone_photo, so the one checked is the one that gets the photo.
  return !shown || database::wearer_of_file(state.db, album.file_of(side_of(album, query))) == *shown;
}

Result<> store_phone_photo(AppState& state, const PhoneAlbum& album, const Fields& query,
                           std::string_view bytes) {
  const Side photo_side = side_of(album, query);
  const std::string side(side_label(photo_side));
  const std::string& file_id = album.file_of(photo_side);
  const std::optional<std::string> followup_id = album.followup_of(photo_side);
  const std::string label = clean_photo_label(find_field(query, "label").value_or(""));
  const std::string name = dated_photo_name("Photo du téléphone", state.clock.now());
  ASSIGN_OR_RETURN(const std::string id,
                   store_photo_attachment(state, {file_id, followup_id, side}, name, bytes, label));

  state.host.events.send("phone-photo", dump_json(Json{{"fileId", file_id},
                                                       {"followupId", or_null(followup_id)},
                                                       {"side", side},
                                                       {"id", id},
                                                       {"label", label}}));
  return {};
}

PhoneResponse disk_full() {
  return phone_json_reply(
      507, "Disque du poste plein : libérez de la place sur le poste, puis renvoyez la photo.");
}

// The key that the phone gave the photo, the same each time it sends it. Absent from a phone that gives
// none, or one that is not such a key.
std::optional<std::string> photo_key(const Fields& query) {
  static const RE2 kKey("[0-9A-Za-z-]{8,64}");
  std::optional<std::string> key = find_field(query, "photoKey");
  // A malformed key counts as none: the photo is still accepted, but a second sending of it is not
  // recognized.
  if (!key || !RE2::FullMatch(*key, kKey)) return std::nullopt;
  return key;
}

// One photo at a time, so that those that came in side by side are counted exactly. A session replaced
// meanwhile neither limits nor counts the photo. A photo sent again after its answer was lost is answered
// as it was the first time, and filed once.
PhoneResponse store_received(AppState& state, PhoneSessionSlot& slot, IncomingPhotos& incoming,
                             const PhoneSession& session, const Fields& query, const IncomingPhoto& photo,
                             std::string& bytes) {
  // The slot may hold another session by now; the token tells whether it is still the one that
  // admitted this request.
  const auto is_current = [&](const std::optional<PhoneSession>& current) {
    return current && secrets_equal(current->token, session.token);
  };
  const std::optional<std::string> key = photo_key(query);
  // Comes before the limit: a resend admitted at 59 photos, while its first sending was being
  // filed as the 60th, must get its 200 and not a 429.
  if (key && incoming.was_stored(*key)) return phone_json_reply(200);
  if (slot.with([&](auto& current) { return is_current(current) && current->photo_count >= kMaxPhotos; })) {
    return too_many();
  }

  const Result<> read = photo.read_into(bytes);
  const Result<> stored = read ? store_phone_photo(state, session.album, query, bytes)
                               : fail("Erreur lecture fichier: {}", read.error());
  // The room left on the disk decides, not the store's error, so that a full disk is not reported
  // to the phone as a photo that was refused.
  if (!stored && lacks_room(state.data_dir, bytes.size())) return disk_full();
  if (!stored) return phone_json_reply(415, stored.error());
  // Key and count are recorded only after a successful store, so a photo that failed can be sent
  // again and uses up no place.
  if (key) incoming.remember_stored(*key);
  slot.with([&](auto& current) {
    if (is_current(current)) ++current->photo_count;
  });
  return phone_json_reply(200);
}

PhoneResponse receive_photo(AppState& state, PhoneSessionSlot& slot, IncomingPhotos& incoming,
                            const PhoneSession& session, const Fields& query, const PhoneRequest& request) {
  // The body is taken in outside one_at_a_time, so a slow phone does not hold up the filing of
  // other photos.
  IncomingPhoto photo = incoming.receive();
  const std::expected<std::uintmax_t, BodyError> body =
      request.read_body(kMaxAttachmentBytes, [&](std::string_view bytes) { return photo.write(bytes); });
  if (!body && body.error() == BodyError::TooLarge) {
    return phone_json_reply(413, "Photo trop lourde (20 Mo au plus).");
  }
  if (!body && body.error() == BodyError::Busy) {
    return phone_json_reply(503,
                            "Le poste reçoit déjà beaucoup de photos : renvoyez celle-ci dans un instant.");
  }
  if (!body && body.error() == BodyError::Interrupted) {
    kLog.warn("Photo du telephone : lecture interrompue", {{"error", "corps incomplet"}});
    return phone_json_reply(400, "Envoi interrompu, réessayez.");
  }
  // BodyError::Unwritten has no branch above: a refused write must make finish() return false
  // here, and failure() then gives the reason.
  if (!photo.finish()) {
    if (is_disk_full(photo.failure())) return disk_full();
    return phone_json_reply(415, "Erreur ecriture fichier: " + photo.failure().message());
  }

  return incoming.one_at_a_time([&](std::string& buffer) {
    return store_received(state, slot, incoming, session, query, photo, buffer);
  });
}

}  // namespace

PhoneResponse handle_phone_request(AppState& state, PhoneSessionSlot& slot, IncomingPhotos& incoming,
                                   const PhoneRequest& request) {
  const std::optional<Target> target = parse_target(request.target);
  if (!target) return not_found();

  const SteadyInstant now = state.clock.steady_now();
  const auto session = slot.with([&](auto& current) { return admit(current, *target, now); });
  if (!session) return session.error();

  // Checked after admit, so a wrong token is answered the same whatever the method. HEAD gets 405
  // too.
  if (request.method != (target->route == Route::Photo ? "POST" : "GET")) {
    return {405, kText, "Méthode non autorisée"};
  }
  if (target->route == Route::Page) return {200, kHtml, render_phone_page(session->album.side)};
  if (target->route == Route::Info) return describe(state, *session, now);
  const Fields query = parse_fields(target->query);
  // Settled before read_body is called, so a photo meant for another wearer's file is turned away
  // without being taken in.
  if (!is_wearers_file(state, session->album, query)) {
    return phone_json_reply(
        409, "Le dossier ouvert sur le poste est celui d'un autre porteur : la photo n'y a pas été classée.");
  }
  return receive_photo(state, slot, incoming, *session, query, request);
}

}  // namespace veltra
