/*
 * Links a phone and a workstation for sending photos, from both ends. On the receiving side it
 * starts or stops an upload session and returns what the phone needs to join it: an address, its
 * QR code and the networks to choose from. On the sending side it checks the address of a
 * workstation, then asks it about its session or sends it a photo. The photo command reads its
 * arguments from headers, since its body is the photo itself.
 */
#include <algorithm>

#include "base/encoding.h"
#include "base/identifier.h"
#include "base/text.h"
#include "commands/areas.h"
#include "phone/workstation_link.h"

namespace veltra {
namespace {

Reply phone_upload_start(Core& core, const std::string& file_id, const std::string& side_text,
                         const std::optional<std::string>& label, const std::optional<Json>& protocols,
                         const std::optional<std::string>& followup_id, const std::optional<std::string>& ip,
                         const std::optional<std::string>& other_side_file_id) {
  constexpr std::size_t kMaxLabelChars = 120;
  constexpr std::size_t kMaxProtocolBytes = 32768;
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  if (followup_id) RETURN_IF_ERROR(validate_identifier(*followup_id, "followupId"));
  if (other_side_file_id) RETURN_IF_ERROR(validate_identifier(*other_side_file_id, "otherSideFileId"));
  // The limit applies to the JSON text in bytes: an object of 32768 bytes passes, one of 32769 is
  // refused, and so is an array of any size.
  if (protocols && (!protocols->is_object() || dump_json(*protocols).size() > kMaxProtocolBytes)) {
    return fail("Protocole de photos invalide");
  }
  ASSIGN_OR_RETURN(const Side side, validate_side(side_text));

  // `ip` is passed beside the session's description, and the address finally used comes back in
  // the invitation.
  ASSIGN_OR_RETURN(
      const PhoneInvitation invitation,
      core.phone_upload.start({file_id, followup_id, side, clean_label(label.value_or(""), kMaxLabelChars),
                               or_null(protocols), other_side_file_id},
                              ip));

  Json networks = Json::array();
  for (const NetworkCandidate& network : invitation.networks) {
    networks.push_back(
        {{"ip", network.ip}, {"interface", network.interface_name}, {"virtual", network.is_virtual}});
  }
  // The lifetime is sent as a number of seconds, taken from the same constant as the session's
  // own.
  return success({{"url", invitation.url},
                  {"qrSvg", invitation.qr_svg},
                  {"expiresInSeconds", kPhoneSessionLifetime.count()},
                  {"ip", invitation.ip},
                  {"networks", std::move(networks)}});
}

Reply phone_upload_stop(Core& core) {
  core.phone_upload.stop();
  return {};
}

Reply pc_session_info(AppState& state, const std::string& url) {
  // A link is obtained only through this check, so an address it refuses is never contacted.
  ASSIGN_OR_RETURN(const WorkstationLink link, WorkstationLink::check_workstation_url(url));
  return link.session_info(state.http);
}

// Empty when the header is missing or is not plain ASCII.
std::string header_text(const Call& call, const std::string& name) {
  // A tab, or a character from the space to the tilde. An accented letter fails whatever the sign
  // of `char`.
  const auto is_plain = [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); };
  const auto header = call.headers.find(name);
  // One character outside that range empties the whole value; it is not cut or partly kept.
  return header != call.headers.end() && std::ranges::all_of(header->second, is_plain) ? header->second : "";
}

Reply pc_send_photo(AppState& state, const Call& call) {
  if (!call.body) return fail("Photo manquante");
  ASSIGN_OR_RETURN(const WorkstationLink link,
                   WorkstationLink::check_workstation_url(header_text(call, "x-pc-url")));
  const std::optional<Side> side = parse_side(header_text(call, "x-side"));
  if (!side) return fail("Œil inconnu");

  // Percent-encoding lets a label with accents pass through a plain ASCII header: "%C5%92il"
  // becomes "Œil". The decoded bytes may be anything, hence the conversion to valid UTF-8.
  const std::string label = to_valid_utf8(percent_decode(header_text(call, "x-label")));
  // A header that is missing, empty or not plain thus counts as not given, rather than as an empty
  // id or key.
  const auto present = [](std::string text) { return text.empty() ? std::nullopt : std::optional(text); };
  return link.send_photo(state.http, *side, label, present(header_text(call, "x-wearer-id")),
                         present(header_text(call, "x-photo-key")), *call.body);
}

}  // namespace

void add_phone_link_commands(CommandTable& table) {
  table.add("phone_upload_start", Kind::Sync, phone_upload_start, "fileId", "side", "label", "protocols",
            "followupId", "ip", "otherSideFileId");
  table.add("phone_upload_stop", Kind::Sync, phone_upload_stop);
  table.add("pc_session_info", Kind::Async, pc_session_info, "url");
  // Registered raw because the handler needs the headers and the body of the call, not named
  // arguments.
  table.add_raw("pc_send_photo", Kind::Async, pc_send_photo);
}

}  // namespace veltra
