/*
 * Speaks to a workstation over HTTP from the phone. A link is first made by check_workstation_url,
 * so session_info and send_photo go to an address that has passed its tests. Both hand their
 * request to ask_workstation, which sets the shared limits, and read_workstation_reply then turns
 * the status and the JSON body into the reply or a sentence for the user.
 */
#include "phone/workstation_link.h"

#include <re2/re2.h>

#include "base/log.h"
#include "base/text.h"
#include "phone/networks.h"
#include "photos/attachment_store.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::commands::pc_link"};

// A workstation's replies are a few small fields.
constexpr std::size_t kMaxReplyBytes = 64 << 10;

std::string workstation_error_message(const HttpError& error) {
  kLog.warn("Poste injoignable", {{"error", error.description}});
  return error.timed_out() ? "Le poste ne répond pas : réessayez."
                           : "Poste injoignable : le téléphone est-il sur le même Wi-Fi que le poste ?";
}

Result<Json> read_workstation_reply(const HttpResponse& response) {
  constexpr const char* kRefused = "Le poste a refusé la photo.";
  // A body that is not JSON goes on as null instead of failing here, so that the status still
  // chooses the message.
  Json reply = response.json().value_or(nullptr);
  if (response.status == 200) {
    // The sign-in page of a Wi-Fi network answers 200 to anything.
    if (JsonView(reply)["ok"].boolean() == true) return reply;
    return fail(kRefused);
  }
  if (response.status == 404 || response.status == 410) {
    return fail("Lien expiré : rouvrez « Téléphone » sur le poste et scannez le nouveau QR code.");
  }
  const std::string error = JsonView(reply)["error"].text_or("");
  return fail(error.empty() ? kRefused : error);
}

Result<Json> ask_workstation(HttpClient& http, HttpRequest request) {
  request.connect_timeout = 5s;
  request.direct = true;  // The address that was checked is the one spoken to.
  request.max_body = kMaxReplyBytes;
  const HttpResult response = http.send(request);
  if (!response && response.error().kind == HttpError::Kind::Unusable) {
    // The address was checked: only the client itself can be at fault.
    return fail("Client réseau indisponible : {}", response.error().description);
  }
  if (!response) return fail(workstation_error_message(response.error()));
  return read_workstation_reply(*response);
}

}  // namespace

Result<WorkstationLink> WorkstationLink::check_workstation_url(std::string_view text) {
  // The whole text must match. A port over 65535 does not fit the 16-bit `port`, and RE2 then
  // reports no match: 70000 is refused here.
  static const RE2 kSessionUrl(R"((?i:http)://([\d.]+):(\d+)/p/([[:xdigit:]]{64}))");
  std::string host;
  std::uint16_t port = 0;
  std::string token;
  if (RE2::FullMatch(std::string(trim(text)), kSessionUrl, &host, &port, &token) && port != 80) {
    // The pattern lets through any run of digits and dots, so the parse decides whether it is an
    // address at all.
    if (const std::optional<Ipv4> ip = Ipv4::parse(host); ip && (ip->is_private() || ip->is_loopback())) {
      return WorkstationLink(fmt::format("http://{}:{}/p/{}", host, port, token));
    }
  }
  return fail("Ce QR code n'est pas celui du poste Orvane.");
}

Result<Json> WorkstationLink::session_info(HttpClient& http) const {
  return ask_workstation(http, {Method::Get, url_ + "/info", 8s});
}

Result<Json> WorkstationLink::send_photo(HttpClient& http, Side side, const std::string& label,
                                         const std::optional<std::string>& wearer_id,
                                         const std::optional<std::string>& key,
                                         std::string_view bytes) const {
  // The limit that store_photo_attachment applies on the workstation, tested here before anything
  // is sent.
  if (bytes.empty() || bytes.size() > kMaxAttachmentBytes) {
    return fail("Photo vide ou trop lourde (20 Mo au plus).");
  }
  // The body is the photo's bare bytes, so what describes it travels in the query, encoded because
  // a label is free text.
  NamedValues fields{{"side", std::string(side_label(side))}, {"label", label}};
  if (wearer_id) fields.emplace_back("wearerId", *wearer_id);
  if (key) fields.emplace_back("photoKey", *key);
  const std::string query = url_encode(fields);
  HttpRequest request{Method::Post, url_ + "/photo?" + query, 90s};
  request.with_body(std::string(bytes), "");  // An empty type sends none, where the default is a form's.
  return ask_workstation(http, std::move(request));
}

}  // namespace veltra
