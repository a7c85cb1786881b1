#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>
#include <future>
#include <set>
#include <thread>

#include "base/encoding.h"
#include "base/text.h"
#include "database/local_files.h"
#include "database/platform_files.h"
#include "database/wearers.h"
#include "harness/workstation.h"
#include "photos/attachment_store.h"
#include "support/picture_headers.h"

namespace veltra {
namespace {

using namespace std::literals;
using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

const std::string kJpeg = "\xFF\xD8\xFF picture";
const std::string kExpiredLink =
    "Lien expiré : rouvrez « Téléphone » sur le poste et scannez le nouveau QR code.";

// A bare connection, to send what no client would.
class Wire {
 public:
  explicit Wire(int port) {
    httplib::Error error{};
    socket_ = httplib::detail::create_client_socket("127.0.0.1", "", port, AF_INET, true, nullptr, 10, 0, 10,
                                                    0, 10, 0, "", error);
  }
  ~Wire() { httplib::detail::close_socket(socket_); }

  bool connected() const { return socket_ != INVALID_SOCKET; }
  void hang_up() { ::shutdown(socket_, 1); }

  Wire& send(std::string_view bytes) {
    while (!bytes.empty()) {
      const auto sent = httplib::detail::send_socket(socket_, bytes.data(), bytes.size(), 0);
      if (sent <= 0) throw std::runtime_error("the server did not take the whole request");
      bytes.remove_prefix(sent);
    }
    return *this;
  }

  // Sends what it can, and says whether the server still takes it.
  bool trickle(std::string_view bytes) {
    return httplib::detail::send_socket(socket_, bytes.data(), bytes.size(), 0) ==
           static_cast<long>(bytes.size());
  }

  // What has come of the answer so far, once something has.
  std::string answer_so_far() {
    char bytes[4096];
    const auto count = httplib::detail::read_socket(socket_, bytes, sizeof bytes, 0);
    return std::string(bytes, std::max<long>(count, 0));
  }

  std::string answer() {
    std::string text;
    char bytes[4096];
    for (long count; (count = httplib::detail::read_socket(socket_, bytes, sizeof bytes, 0)) > 0;) {
      text.append(bytes, count);
    }
    return text;
  }

 private:
  socket_t socket_;
};

auto Answers(int status, const std::string& text) {
  return AllOf(StartsWith(fmt::format("HTTP/1.1 {}", status)), HasSubstr(text),
               HasSubstr("Cache-Control: no-store"), HasSubstr("frame-ancestors 'none'"));
}

// The resident size of this process, in bytes.
std::size_t resident_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
  }
  throw std::runtime_error("no resident size");
}

class PhoneLink : public testing::Test, protected Workstation {
 protected:
  PhoneLink() { host.network_addresses = {{"Wi-Fi", "192.168.1.20"}}; }

  static Json request(const Json& more) {
    Json args{{"fileId", "f"}, {"side", "OD"}};
    args.update(more);
    return args;
  }

  Json start(const Json& more = Json::object()) {
    const Json reply = call("phone_upload_start", request(more));
    const auto shown = reply.at("url").get<std::string>();
    port = std::stoi(std::string(after_last(shown, ':')));
    path = shown.substr(shown.find("/p/"));
    url = fmt::format("http://127.0.0.1:{}{}", port, path);
    return reply;
  }

  static std::string head(std::string_view method, std::string_view target, std::size_t length) {
    return fmt::format("{} {} HTTP/1.1\r\nContent-Length: {}\r\n\r\n", method, target, length);
  }

  // Like a browser, it reads nothing before it has sent everything.
  std::string ask(std::string_view method, const std::string& target, std::string_view body = "") {
    return Wire(port).send(head(method, target, body.size())).send(body).answer();
  }

  // "sent", or the text of the rejection.
  std::string send_photo(std::optional<std::string> body, const std::string& side = "OG",
                         const std::string& label = "", const std::string& wearer = "",
                         const std::string& key = "") {
    const auto reply = try_call({"pc_send_photo",
                                 {},
                                 std::move(body),
                                 {{"x-pc-url", url},
                                  {"x-side", side},
                                  {"x-label", label},
                                  {"x-wearer-id", wearer},
                                  {"x-photo-key", key}}});
    return reply ? "sent" : reply.error();
  }

  Json stored() { return call("get_attachments", {{"fileId", "f"}}).at("attachments"); }

  // Times divided and rates multiplied by `factor`, for the server started next: a test then plays a
  // slow phone that many times faster, under the same rules.
  void speed_up(int factor) {
    const PhoneServerLimits usual;
    core().phone_upload.limit_servers({.headers = usual.headers / factor,
                                       .silence = usual.silence / factor,
                                       .body_grace = usual.body_grace / factor,
                                       .body_bytes_per_second = usual.body_bytes_per_second * factor,
                                       .body_time = usual.body_time / factor,
                                       .bodies = usual.bodies});
  }

  // How a phone on a poor network sends its body.
  struct Pace {
    std::size_t bytes_per_second;
    std::chrono::milliseconds late{};   // Between the headers and the first byte of the body.
    std::chrono::milliseconds pause{};  // Halfway through the body.
  };

  // A photo of `size` bytes sent at that pace. Like a browser, it reads the answer only once it has sent
  // everything, or once the server stops taking it.
  std::string send_slowly(const std::string& target, std::size_t size, const Pace& pace) {
    constexpr auto kStep = 20ms;
    const std::string body = kJpeg + std::string(size - kJpeg.size(), 'x');
    const std::size_t piece = std::max<std::size_t>(1, pace.bytes_per_second * kStep.count() / 1000);
    Wire wire(port);
    wire.send(head("POST", target, size));
    auto next = std::chrono::steady_clock::now() + pace.late;
    bool paused = false;
    for (std::size_t sent = 0; sent < size; sent += piece) {
      if (!paused && sent >= size / 2) {
        next += pace.pause;
        paused = true;
      }
      std::this_thread::sleep_until(next);
      if (!wire.trickle(std::string_view(body).substr(sent, piece))) break;
      next += kStep;
    }
    return wire.answer();
  }

  std::future<std::string> send_slowly_aside(const std::string& target, std::size_t size, const Pace& pace) {
    return std::async(std::launch::async, [=, this] { return send_slowly(target, size, pace); });
  }

  // A photo whose body comes a byte every 100 ms, once it is being read; then the answer to it.
  std::future<std::string> trickle_photo() {
    auto answer = std::async(std::launch::async, [this] {
      Wire wire(port);
      wire.send(head("POST", path + "/photo", 1000) + kJpeg);
      for (int i = 0; i < 100 && wire.trickle("x"); ++i) std::this_thread::sleep_for(100ms);
      return wire.answer();
    });
    std::this_thread::sleep_for(200ms);
    return answer;
  }

  int port = 0;
  std::string path;
  std::string url;
};

TEST_F(PhoneLink, OffersTheShopsNetworkFirst) {
  host.network_addresses = {
      {"lo", "127.0.0.1"},
      {"Ethernet 3", "169.254.3.4"},
      {"Bureau", "100.64.0.2", true},
      {"vEthernet (WSL)", "172.20.0.1"},
      {"Carte", "172.32.0.1"},
      {"Ethernet", "81.2.3.4"},
      {"Pont", "192.168.1.20"},
      {"Réseau", "10.0.0.7"},
      {"Wi-Fi", "192.168.1.20"},
      {"Dock", "172.31.0.9"},
      {"ap0", "10.9.0.1"},
      {"Mon VPN", "10.8.0.2"},
  };
  host.routed_address = "172.31.0.9";
  std::vector<std::string> offered;
  const Json reply = start({{"ip", "10.1.1.1"}});
  for (const Json& network : reply.at("networks")) {
    offered.push_back(network.at("interface").get<std::string>() + (network.at("virtual") ? "*" : ""));
  }
  EXPECT_EQ(join(offered, ", "),
            "Dock, Wi-Fi, Réseau, Ethernet, Carte, vEthernet (WSL)*, ap0*, Mon VPN*, Bureau*");
  EXPECT_THAT(reply.at("url").get<std::string>(), ContainsRegex("^http://172.31.0.9:[0-9]+/p/[0-9a-f]{64}$"));

  host.routed_address = "10.8.0.2";
  EXPECT_EQ(start().at("ip"), "192.168.1.20");
  EXPECT_EQ(start({{"ip", "10.8.0.2"}}).at("ip"), "10.8.0.2");

  host.network_addresses.resize(2);
  EXPECT_EQ(rejection("phone_upload_start", request(Json::object())),
            "Ce poste n'est relié à aucun réseau local (Wi-Fi ou câble).");
}

TEST_F(PhoneLink, RefusesBadArguments) {
  const std::pair<Json, std::string> cases[] = {
      {{{"fileId", "../f"}}, "fileId"},
      {{{"followupId", "a/b"}}, "followupId"},
      {{{"otherSideFileId", ""}}, "otherSideFileId ne peut pas etre vide"},
      {{{"protocols", Json::array()}}, "Protocole de photos invalide"},
      {{{"protocols", {{"OD", std::string(32768, 'x')}}}}, "Protocole de photos invalide"},
      {{{"side", "od"}}, "side doit etre OD ou OG"},
  };
  for (const auto& [args, text] : cases)
    EXPECT_THAT(rejection("phone_upload_start", request(args)), HasSubstr(text));
}

TEST_F(PhoneLink, CarriesAPhotoFromThePhoneAppToTheAlbum) {
  const Json protocols{{"OD", {{"id", "vevuder"}}}};
  start({{"label", " L\0é\u202Ea\x1B\u2066"s + std::string(116, ' ') + "cut"},
         {"protocols", protocols},
         {"followupId", "v1"}});
  clock.advance(1500ms);
  EXPECT_EQ(call("pc_session_info", {{"url", " " + url + "\n"}}), (Json{{"ok", true},
                                                                        {"label", "Léa"},
                                                                        {"wearerId", nullptr},
                                                                        {"side", "OD"},
                                                                        {"protocols", protocols},
                                                                        {"expiresInSeconds", 898}}));

  ASSERT_EQ(send_photo(kJpeg, "OG", percent_encode(" Voûte + 1&2 ")), "sent");
  const Json photo = stored().at(0);
  EXPECT_EQ(read_file(to_path(photo.at("filePath").get<std::string>())), kJpeg);
  EXPECT_THAT(photo.at("filename").get<std::string>(), StartsWith("Photo du téléphone "));
  EXPECT_EQ(parse_json(host.events.get().at(0).payload_json), (Json{{"fileId", "f"},
                                                                    {"followupId", "v1"},
                                                                    {"side", "OG"},
                                                                    {"id", photo.at("id")},
                                                                    {"label", "Voûte + 1&2"}}));

  EXPECT_THAT(ask("POST", path + "/photo?side=og&label=a+%FF&label=b", kJpeg), Answers(200, R"("ok":true)"));
  EXPECT_EQ(stored().at(0).at("side"), "OD");
  EXPECT_EQ(stored().at(0).at("label"), "a \uFFFD");
  EXPECT_THAT(ask("POST", path + "/photo?label=%00Fluo%E2%80%AEgpj.exe%E2%80%AC", kJpeg),
              Answers(200, R"("ok":true)"));
  EXPECT_EQ(stored().at(0).at("label"), "Fluogpj.exe");
  EXPECT_EQ(parse_json(host.events.get().back().payload_json)->at("label"), "Fluogpj.exe");
  EXPECT_THAT(log.text(), Not(HasSubstr(path.substr(3))));
}

// The phone lost the answer to a photo the workstation had stored, and sends it again under its key.
TEST_F(PhoneLink, FilesOncePhotoSentAgainUnderItsKey) {
  const std::string key = "3f2c9a1e-7b44-4c1d-9e0a-5d8f6b2a1c3e";
  start();
  ASSERT_EQ(send_photo(kJpeg, "OG", "", "", key), "sent");
  EXPECT_EQ(send_photo(kJpeg, "OG", "", "", key), "sent");
  // Also once the fitter has opened the phone window again.
  start();
  EXPECT_EQ(send_photo(kJpeg, "OG", "", "", key), "sent");
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_EQ(host.events.get().size(), 1u);

  // Another photo, and those of a phone that gives no key, or not one, are each filed.
  for (const char* other : {"9d1e0c2b-0000-4000-8000-000000000001", "", "", "a b", "a b"}) {
    EXPECT_EQ(send_photo(kJpeg, "OG", "", "", other), "sent") << other;
  }
  EXPECT_EQ(stored().size(), 6u);
}

// A follow-up may take each eye from a file of its own: a photo of the other eye goes to that eye's album.
TEST_F(PhoneLink, FilesEachEyesPhotoInItsOwnAlbum) {
  start({{"otherSideFileId", "g"}, {"followupId", "c1"}});
  ASSERT_EQ(send_photo(kJpeg, "OG"), "sent");
  ASSERT_EQ(send_photo(kJpeg, "OD"), "sent");

  const auto album = [&](const std::string& file_id) {
    std::vector<std::string> sides;
    const Json reply = call("get_attachments", {{"fileId", file_id}});
    for (const Json& photo : reply.at("attachments")) {
      EXPECT_EQ(photo.at("followupId"), "c1");
      sides.push_back(photo.at("side").get<std::string>());
    }
    return sides;
  };
  EXPECT_EQ(album("f"), std::vector<std::string>{"OD"});
  EXPECT_EQ(album("g"), std::vector<std::string>{"OG"});
  std::vector<std::string> announced;
  for (const auto& event : host.events.get()) {
    const Json payload = *parse_json(event.payload_json);
    announced.push_back(payload.at("fileId").get<std::string>() + " " +
                        payload.at("side").get<std::string>());
  }
  EXPECT_EQ(announced, (std::vector<std::string>{"g OG", "f OD"}));
}

// Two wearers of one name: a photo of the one that the phone shows never goes to the other's file, nor to a
// file that the workstation cannot tie to a wearer. A phone that names nobody sends as before.
TEST_F(PhoneLink, FilesAPhotoOnlyInAFileOfTheWearerThePhoneShows) {
  const database::PlatformWearerRow namesakes[] = {{.id = "w1", .first_name = "Léa", .last_name = "Roux"},
                                                   {.id = "w2", .first_name = "Léa", .last_name = "Roux"}};
  ASSERT_TRUE(database::upsert_wearers(state().db, namesakes, ""));
  database::upsert_file(state().db, {.id = "f", .wearer_id = "w1"}, "");
  ASSERT_TRUE(database::create_local_file(state().db,
                                          {.id = "local_1", .wearer_id = "w2", .created_at = "2026-12-01"}));
  const std::string refused =
      "Le dossier ouvert sur le poste est celui d'un autre porteur : la photo n'y a pas été classée.";

  const struct {
    std::string file;
    Json wearer;  // As the workstation names it to the phone.
    std::string shown;
    std::string answer;
  } cases[] = {
      {"f", "w1", "", "sent"},         {"f", "w1", "w1", "sent"},        {"f", "w1", "w2", refused},
      {"local_1", "w2", "w2", "sent"}, {"local_1", "w2", "w1", refused}, {"unknown", nullptr, "w1", refused},
  };
  for (const auto& [file, wearer, shown, answer] : cases) {
    start({{"fileId", file}});
    Json info = call("pc_session_info", {{"url", url}});
    EXPECT_EQ(info["wearerId"], wearer) << file;
    const std::size_t before = host.events.get().size();
    EXPECT_EQ(send_photo(kJpeg, "OD", "", shown), answer) << file << " shown " << shown;
    const std::size_t filed = answer == "sent" ? 1 : 0;
    EXPECT_EQ(host.events.get().size(), before + filed) << file << " shown " << shown;
  }
  EXPECT_EQ(call("get_attachments", {{"fileId", "f"}}).at("attachments").size(), 2);
  EXPECT_EQ(call("get_attachments", {{"fileId", "local_1"}}).at("attachments").size(), 1);
  EXPECT_THAT(call("get_attachments", {{"fileId", "unknown"}}).at("attachments"), IsEmpty());

  start();
  EXPECT_THAT(ask("POST", path + "/photo?side=OD&wearerId=w2", kJpeg), Answers(409, "autre porteur"));
  EXPECT_EQ(stored().size(), 2);
}

// A few bytes that would unfold into billions of pixels wherever the photo is drawn.
TEST_F(PhoneLink, RefusesAPhotoTooLargeToDraw) {
  start();
  EXPECT_THAT(ask("POST", path + "/photo", png_declaring(60000, 60000)),
              Answers(415, "Image trop grande : 60000 × 60000 pixels (100 mégapixels au plus)"));
  EXPECT_EQ(send_photo(jpeg_declaring(20000, 5001)),
            "Image trop grande : 20000 × 5001 pixels (100 mégapixels au plus)");
  EXPECT_THAT(stored(), IsEmpty());
  EXPECT_EQ(send_photo(jpeg_declaring(20000, 5000)), "sent");
}

TEST_F(PhoneLink, AnswersOnlyItsThreeRoutes) {
  start({{"side", "OG"}});
  const Wire idle(port);
  EXPECT_THAT(ask("GET", "/" + path + "?x"), Answers(200, R"(<body data-side="OG">)"));
  for (const std::string& target : {"/"s, path + "/", path + "/info/x", path + "0",
                                    "/p/" + to_upper(path.substr(3)), "/%70" + path.substr(2)}) {
    EXPECT_THAT(ask("GET", target), Answers(404, "Introuvable")) << target;
  }
  for (const auto& [method, route] : {std::pair{"GET", "/photo"},
                                      {"PUT", "/photo"},
                                      {"POST", "/info"},
                                      {"POST", ""},
                                      {"OPTIONS", ""},
                                      {"DELETE", "/photo"},
                                      {"BREW", ""},
                                      {"BREW", "/photo"}}) {
    EXPECT_THAT(ask(method, path + route, kJpeg), Answers(405, "Méthode non autorisée")) << method << route;
  }
  EXPECT_THAT(ask("BREW", "/p/" + std::string(64, '0')), Answers(404, "Introuvable"));
}

// As every reply that the core puts together: members in key order.
TEST_F(PhoneLink, WritesTheMembersOfItsAnswersInKeyOrder) {
  start();
  EXPECT_THAT(ask("POST", path + "/photo", kJpeg), EndsWith(R"({"error":"","ok":true})"));
  EXPECT_THAT(ask("POST", path + "/photo", "GIF89a"),
              EndsWith(R"json({"error":"Format non pris en charge (JPEG ou PNG)","ok":false})json"));
  EXPECT_THAT(ask("GET", path + "/info"),
              EndsWith(R"({"expiresInSeconds":900,"label":"","ok":true,"protocols":null,"side":"OD",)"
                       R"("wearerId":null})"));
}

TEST_F(PhoneLink, StoresNothingOfARefusedPhoto) {
  start();
  const std::string photo = path + "/photo";
  const std::string largest = kJpeg + std::string(kMaxAttachmentBytes - kJpeg.size(), 'x');
  EXPECT_THAT(ask("POST", "/p/" + std::string(64, '0') + "/photo", largest), Answers(404, "Introuvable"));
  EXPECT_THAT(ask("POST", photo, largest + "x"), Answers(413, "Photo trop lourde (20 Mo au plus)."));
  EXPECT_THAT(ask("POST", photo, largest + largest), Answers(413, "Photo trop lourde (20 Mo au plus)."));
  EXPECT_EQ(send_photo("GIF89a"), "Format non pris en charge (JPEG ou PNG)");

  Wire cut(port);
  cut.send(head("POST", photo, 1000) + kJpeg).hang_up();
  EXPECT_THAT(cut.answer(), Answers(400, "Envoi interrompu, réessayez."));
  EXPECT_THAT(Wire(port).send("POST " + photo + " HTTP/1.1\r\n\r\n" + kJpeg).answer(),
              Answers(415, "Format"));
  for (const std::string_view length : {"0xb", "11a", "-1", "99999999999999999999"}) {
    EXPECT_THAT(
        Wire(port)
            .send(fmt::format("POST {} HTTP/1.1\r\nContent-Length: {}\r\n\r\n{}", photo, length, kJpeg))
            .answer(),
        Answers(400, "Envoi interrompu, réessayez."))
        << length;
  }

  EXPECT_THAT(stored(), IsEmpty());
  EXPECT_THAT(host.events.get(), IsEmpty());
  EXPECT_EQ(send_photo(largest), "sent");
}

TEST_F(PhoneLink, TakesSixtyPhotosASession) {
  start();
  std::vector<std::future<std::string>> answers;
  for (int i = 0; i < 64; ++i)
    answers.push_back(std::async(std::launch::async, [&] { return send_photo(kJpeg); }));
  std::map<std::string, int> counts;
  for (auto& answer : answers) ++counts[answer.get()];
  EXPECT_EQ(counts["sent"], 60);
  EXPECT_EQ(counts["60 photos au plus par envoi : rouvrez la fenêtre Téléphone sur le poste."], 4);

  start();
  EXPECT_EQ(send_photo(kJpeg), "sent");
}

TEST_F(PhoneLink, ASessionEndsWhenReplacedExpiredOrStopped) {
  start();
  const std::string replaced = url;
  start();
  EXPECT_EQ(rejection("pc_session_info", {{"url", replaced}}), kExpiredLink);

  clock.advance(900s);
  EXPECT_EQ(call("pc_session_info", {{"url", url}}).at("expiresInSeconds"), 0);
  clock.advance(1ms);
  EXPECT_EQ(send_photo(kJpeg), kExpiredLink);
  EXPECT_THAT(ask("GET", "/p/other"), Answers(410, "<h1>Lien expiré</h1>"));
  EXPECT_THAT(stored(), IsEmpty());

  for (int round = 0; round < 20; ++round) {
    start();
    call("phone_upload_stop");
    EXPECT_FALSE(Wire(port).connected());
  }
  EXPECT_THAT(send_photo(kJpeg), StartsWith("Poste injoignable"));
}

TEST_F(PhoneLink, StoppingNeitherWaitsForAPhotoNorLosesIt) {
  start();
  const std::string padding(16 << 20, 'x');  // More than sockets buffer: once sent, it is being read.
  Wire upload(port);
  upload.send(head("POST", path + "/photo", kJpeg.size() + padding.size() + 1) + kJpeg + padding);
  EXPECT_THAT(ask("GET", path + "/info"), Answers(200, "expiresInSeconds"));

  call("phone_upload_stop");
  EXPECT_THAT(upload.send("x").answer(), Answers(200, R"("ok":true)"));
  EXPECT_EQ(stored().size(), 1);
}

TEST_F(PhoneLink, ThePhoneSpeaksOnlyToAWorkstationOnTheLocalNetwork) {
  const std::string session = "/p/" + std::string(64, 'A');
  for (const std::string& address : {
           "https://127.0.0.1:5000" + session,
           "http://localhost:5000" + session,
           "http://8.8.8.8:5000" + session,
           "http://172.32.0.1:5000" + session,
           "http://010.0.0.1:5000" + session,
           "http://127.0.0.1" + session,
           "http://127.0.0.1:80" + session,
           "http://127.0.0.1:70000" + session,
           "http://10.0.0.1:5000@127.0.0.1:5000" + session,
           "http://127.0.0.1:5000" + session + "/",
           "http://127.0.0.1:5000" + session + "?",
           "http://127.0.0.1:5000" + session.substr(0, 66),
       }) {
    EXPECT_EQ(rejection("pc_session_info", {{"url", address}}), "Ce QR code n'est pas celui du poste Orvane.")
        << address;
  }

  start();
  EXPECT_EQ(send_photo(std::nullopt), "Photo manquante");
  EXPECT_EQ(send_photo(kJpeg, "og"), "Œil inconnu");
  EXPECT_EQ(send_photo(""), "Photo vide ou trop lourde (20 Mo au plus).");
}

TEST_F(PhoneLink, ThePhoneIsNotFooledByAnotherServer) {
  for (const PhoneResponse& answer : {PhoneResponse{200, "text/html", "<h1>Wi-Fi invité</h1>"},
                                      {200, "application/json", R"({"ok": "true"})"},
                                      {500, "application/json", R"({"ok": true, "error": ""})"}}) {
    const auto portal = PhoneServer::start([&](const PhoneRequest&) { return answer; }).value();
    url = fmt::format("http://127.0.0.1:{}/p/{}", portal->port(), std::string(64, 'a'));
    EXPECT_EQ(send_photo(kJpeg), "Le poste a refusé la photo.") << answer.body;
  }
}

TEST_F(PhoneLink, ATricklingPhotoIsRefusedAndHoldsUpNoOther) {
  speed_up(25);
  start();
  auto trickled = trickle_photo();

  auto sent = std::async(std::launch::async, [&] { return send_photo(kJpeg); });
  ASSERT_EQ(sent.wait_for(8s), std::future_status::ready) << "it waited for the trickling photo";
  EXPECT_EQ(sent.get(), "sent");
  EXPECT_THAT(trickled.get(), Answers(400, "Envoi interrompu, réessayez."));
  EXPECT_EQ(stored().size(), 1);
}

TEST_F(PhoneLink, WhatIsRefusedAnywayHoldsNoThread) {
  speed_up(25);
  start();
  auto trickled = trickle_photo();

  std::vector<std::unique_ptr<Wire>> strangers;
  for (int i = 0; i < 200; ++i) {
    strangers.push_back(std::make_unique<Wire>(port));
    strangers.back()->send(head("POST", "/p/" + std::string(64, '0') + "/photo", 1000));
  }
  auto info = std::async(std::launch::async, [&] { return call("pc_session_info", {{"url", url}}); });
  ASSERT_EQ(info.wait_for(1s), std::future_status::ready) << "the strangers held every thread";
  EXPECT_EQ(info.get().at("ok"), true);
  EXPECT_THAT(strangers.back()->answer_so_far(), HasSubstr("404"));
  EXPECT_THAT(trickled.get(), Answers(400, "Envoi interrompu, réessayez."));
}

TEST_F(PhoneLink, APhotoWhoseFramingNeverEndsIsRefused) {
  start();
  const std::string chunk = fmt::format("{:x}\r\n{}\r\n", kJpeg.size(), kJpeg);
  const std::pair<std::string, std::string> floods[] = {
      {chunk + "0\r\n", "X-A: b\r\n"},  // Trailers.
      {chunk + "1;", "a"},              // A chunk's extension.
  };
  for (const auto& [opening, flood] : floods) {
    Wire flooding(port);
    flooding.send(fmt::format("POST {}/photo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", path) +
                  opening);
    std::string block;
    while (block.size() < (64 << 10)) block += flood;
    for (std::size_t offered = 0; offered < (std::size_t{128} << 20) && flooding.trickle(block);)
      offered += block.size();

    auto sent = std::async(std::launch::async, [&] { return send_photo(kJpeg); });
    ASSERT_EQ(sent.wait_for(2s), std::future_status::ready) << "it waited for the endless framing";
    EXPECT_EQ(sent.get(), "sent");
  }
  EXPECT_EQ(stored().size(), 2);
}

TEST(PhoneServer, CutsAConnectionWhoseHeadersNeverEnd) {
  const auto server = PhoneServer::start(
                          [](const PhoneRequest&) {
                            return PhoneResponse{200, "text/plain", "Vu"};
                          },
                          {.headers = 300ms})
                          .value();
  Wire trickling(server->port());
  trickling.send("GET / HTTP/1.1\r\n");
  int sent = 0;
  while (sent < 30 && trickling.trickle("X-A: b\r\n")) {
    ++sent;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_LT(sent, 30);
  EXPECT_THAT(trickling.answer(), Not(HasSubstr("Vu")));
  EXPECT_THAT(Wire(server->port()).send("GET / HTTP/1.1\r\n\r\n").answer(), HasSubstr("Vu"));
}

TEST(PhoneServer, CutsAConnectionWhoseHeadersFloodIn) {
  const auto server = PhoneServer::start([](const PhoneRequest&) {
                        return PhoneResponse{200, "text/plain", "Vu"};
                      }).value();
  Wire flooding(server->port());
  flooding.send("GET / HTTP/1.1\r\n");
  const std::string headers = [] {
    std::string lines;
    while (lines.size() < (64 << 10)) lines += "X-A: b\r\n";
    return lines;
  }();
  constexpr std::size_t kOffered = std::size_t{256} << 20;
  std::size_t sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (sent < kOffered && std::chrono::steady_clock::now() < deadline && flooding.trickle(headers)) {
    sent += headers.size();
  }
  EXPECT_LT(sent, std::size_t{16} << 20) << "the server kept taking headers";
  EXPECT_THAT(flooding.answer(), Not(HasSubstr("Vu")));
  EXPECT_THAT(Wire(server->port()).send("GET / HTTP/1.1\r\n\r\n").answer(), HasSubstr("Vu"));
}

// A phone's headers take a few KiB; the server reads 64 KiB of them and no more.
TEST(PhoneServer, ReadsHeadersUpTo64KiB) {
  const auto server = PhoneServer::start([](const PhoneRequest&) {
                        return PhoneResponse{200, "text/plain", "Vu"};
                      }).value();
  const auto request_of = [](std::size_t header_bytes) {
    std::string request = "GET / HTTP/1.1\r\n";
    const std::string line = "X-A: " + std::string(1000, 'b') + "\r\n";
    while (request.size() + line.size() <= header_bytes) request += line;
    return request + "\r\n";
  };
  EXPECT_THAT(Wire(server->port()).send(request_of(62 << 10)).answer(), HasSubstr("Vu"));
  Wire over(server->port());
  over.trickle(request_of(66 << 10));
  EXPECT_THAT(over.answer(), Not(HasSubstr("Vu")));
}

TEST_F(PhoneLink, PhonesThatHangUpCannotFillTheJournal) {
  start();
  const std::size_t before = log.text().size();
  for (int i = 0; i < 2000; ++i) Wire(port).send(head("POST", path + "/photo", 1000) + kJpeg);
  ASSERT_EQ(send_photo(kJpeg), "sent");
  restart();  // Which ends the server once its last request is answered.
  EXPECT_THAT(log.text(), HasSubstr("Photo du telephone : lecture interrompue"));
  EXPECT_LT(log.text().size() - before, 2000);
}

TEST_F(PhoneLink, KeepsRoomForAPhoneBesideSlowConnections) {
  start();
  // Headers that never end; and an answer taken, with the rest of a body announced that never comes.
  for (const bool answered : {false, true}) {
    std::vector<std::unique_ptr<Wire>> slow;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
      slow.push_back(std::make_unique<Wire>(port));
      if (answered) {
        EXPECT_THAT(slow.back()->send(head("POST", "/x", 1000)).answer_so_far(), HasSubstr("404"));
      } else {
        slow.back()->send("G");
      }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s) << "a connection waited for a thread";
    std::this_thread::sleep_for(300ms);  // Until the server has taken them all.

    auto sent = std::async(std::launch::async, [&] { return send_photo(kJpeg); });
    ASSERT_EQ(sent.wait_for(2s), std::future_status::ready) << answered;
    EXPECT_EQ(sent.get(), "sent");
  }
  EXPECT_EQ(stored().size(), 2);
}

TEST_F(PhoneLink, HoldsFewBodiesAtOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers keep freed memory back on purpose";
#endif
  start();
  const std::string photo = kJpeg + std::string(kMaxAttachmentBytes - kJpeg.size(), 'x');
  const std::string request = head("POST", path + "/photo", photo.size());
  ASSERT_EQ(send_photo(kJpeg), "sent");
  const std::size_t idle = resident_bytes();

  std::atomic<bool> done = false;
  std::size_t peak = idle;
  std::thread sampler([&] {
    while (!done) {
      peak = std::max(peak, resident_bytes());
      std::this_thread::sleep_for(2ms);
    }
  });
  std::vector<std::future<std::string>> uploads;
  for (int i = 0; i < 32; ++i) {
    uploads.push_back(
        std::async(std::launch::async, [&] { return Wire(port).send(request).send(photo).answer(); }));
  }
  for (auto& upload : uploads) EXPECT_THAT(upload.get(), Answers(200, R"("ok":true)"));
  done = true;
  sampler.join();
  EXPECT_LT(std::max(peak, resident_bytes()) - idle, 50'000'000);
  EXPECT_EQ(stored().size(), 33);
}

TEST_F(PhoneLink, AnEarlyAnswerReachesAPhoneOnASlowNetwork) {
  speed_up(10);
  start();
  const Pace kPhone{.bytes_per_second = 10 * (160 << 10)};
  auto stranger = send_slowly_aside("/p/" + std::string(64, '0') + "/photo", 2 << 20, kPhone);
  auto too_large = send_slowly_aside(path + "/photo", kMaxAttachmentBytes + (1 << 20),
                                     {.bytes_per_second = 10 * (1 << 20)});
  EXPECT_THAT(stranger.get(), Answers(404, "Introuvable"));
  EXPECT_THAT(too_large.get(), Answers(413, "Photo trop lourde (20 Mo au plus)."));

  for (int i = 0; i < 60; ++i) ASSERT_EQ(send_photo(kJpeg), "sent");
  auto sixty_first = send_slowly_aside(path + "/photo", 2 << 20, kPhone);
  std::this_thread::sleep_for(200ms);  // Until its headers are in.
  clock.advance(kPhoneSessionLifetime);
  clock.advance(1ms);
  auto expired = send_slowly_aside(path + "/photo", 2 << 20, kPhone);
  EXPECT_THAT(sixty_first.get(),
              Answers(429, "60 photos au plus par envoi : rouvrez la fenêtre Téléphone sur le poste."));
  EXPECT_THAT(expired.get(), Answers(410, "Lien expiré"));
  EXPECT_EQ(stored().size(), 60);
}

TEST_F(PhoneLink, SlowPhonesAreStoredSideBySide) {
  static constexpr int kFaster = 25;
  const auto at = [](std::size_t kib_per_second) { return kFaster * (kib_per_second << 10); };
  const auto after = [](std::chrono::milliseconds wait) { return wait / kFaster; };
  speed_up(kFaster);
  start();
  const std::string photo = path + "/photo";
  auto paused = send_slowly_aside(photo, 2'500'000, {.bytes_per_second = at(16), .pause = after(20s)});
  auto late = send_slowly_aside(photo, 1'000'000, {.bytes_per_second = at(24), .late = after(7s)});
  auto long_one = send_slowly_aside(photo, 3'000'000, {.bytes_per_second = at(30)});
  auto below_floor = send_slowly_aside(photo, 1'000'000, {.bytes_per_second = at(2)});
  auto gone_quiet = send_slowly_aside(photo, 1'000'000, {.bytes_per_second = at(64), .pause = after(40s)});

  std::this_thread::sleep_for(500ms);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(send_photo(kJpeg + std::string(300 << 10, 'x')), "sent");
  EXPECT_LT(std::chrono::steady_clock::now() - began, 1s) << "a phone waited for another's body";

  for (auto* answer : {&paused, &late, &long_one}) EXPECT_THAT(answer->get(), Answers(200, R"("ok":true)"));
  for (auto* answer : {&below_floor, &gone_quiet}) {
    EXPECT_THAT(answer->get(), Answers(400, "Envoi interrompu, réessayez."));
  }
  std::multiset<std::int64_t> sizes;
  for (const Json& attachment : stored()) sizes.insert(attachment.at("fileSize").get<std::int64_t>());
  EXPECT_EQ(sizes, (std::multiset<std::int64_t>{1'000'000, 2'500'000, 3'000'000, (300 << 10) + 11}));
}

TEST_F(PhoneLink, BoundsThePhotosComingInAtOnce) {
  core().phone_upload.limit_servers({.body_time = 1500ms, .bodies = 2});
  start();
  auto first = trickle_photo();
  auto second = trickle_photo();
  EXPECT_EQ(send_photo(kJpeg),
            "Le poste reçoit déjà beaucoup de photos : renvoyez celle-ci dans un instant.");

  for (auto* trickled : {&first, &second}) {
    EXPECT_THAT(trickled->get(), Answers(400, "Envoi interrompu, réessayez.")) << "it outlasted its time";
  }
  EXPECT_EQ(send_photo(kJpeg), "sent");
  EXPECT_EQ(stored().size(), 1);
}

TEST_F(PhoneLink, AFullDiskIsToldToThePhone) {
  const fs::path incoming = state().data_dir / "phone-uploads";
  fs::create_directories(incoming);
  ASSERT_TRUE(write_file(incoming / "7.part", kJpeg));  // Left by a run that was cut short.
  start();
  EXPECT_FALSE(fs::exists(incoming));
  fs::create_directories(incoming);
  fs::create_symlink("/dev/full", incoming / "0.part");
  EXPECT_EQ(send_photo(kJpeg),
            "Disque du poste plein : libérez de la place sur le poste, puis renvoyez la photo.");
  fs::create_symlink("/dev/full", incoming / "0.part");
  EXPECT_THAT(ask("POST", path + "/photo", kJpeg), Answers(507, "Disque du poste plein"));
  EXPECT_THAT(stored(), IsEmpty());

  EXPECT_EQ(send_photo(kJpeg), "sent");
  EXPECT_TRUE(fs::is_empty(incoming));
}

}  // namespace
}  // namespace veltra
