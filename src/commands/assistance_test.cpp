/*
 * Tests the sharing and ticket commands from the page's call to the request that the platform
 * receives. The fixture signs a fitter in, writes attachments into the workstation's data folder
 * and calls commands by name; the tests then compare the replies with the requests recorded by the
 * simulated platform. Faults injected into the platform stand for refusals, cut connections and
 * answers that confirm nothing. Waits are read from the test clock, and recorded requests and
 * faults add up within a test unless cleared.
 */
#include <gmock/gmock.h>

#include "base/crypto.h"
#include "config/data_folder.h"
#include "harness/connected.h"
#include "sandbox/support_desk.h"
#include "support/picture_headers.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using sandbox::Fault;
using sandbox::kAlways;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// The s suffix keeps the zero bytes, at which a plain C string would end. The literal is in two
// parts because the "f" of "ftyp" would otherwise be read as one more digit of \x18. That byte is
// the length of the whole head: 4 + 20 = 24.
const std::string kVideoHead = "\0\0\0\x18"s + "ftypisom\0\0\0\0isommp42"s;
constexpr const char* kChunks = "/support/shares/*/files/*";
constexpr const char* kIncomplete = "Fichier refusé par le serveur : envoi incomplet.";

// Each test starts signed in, through the constructor. The workstation and the platform come from
// Connected.
class Assistance : public testing::Test, protected Connected {
 protected:
  Assistance() { sign_in(); }

  Json call(std::string command, Json args = Json::object()) {
    return workstation.call(std::move(command), std::move(args));
  }

  // An attachment that begins with `head`, padded with zeros.
  std::string stored(const std::string& name, std::string_view head, std::uintmax_t size = 0) {
    // Written under the attachments folder because the share commands refuse paths elsewhere with
    // "Chemin non autorise".
    const fs::path file = workstation.home.write(attachments_dir(workstation.state().data_dir) / name, head);
    // Growing the file on disk gives zeros after the head, so a test of 300 MB does not build that
    // much in memory. A size of 0 leaves the head alone.
    if (size > 0) fs::resize_file(file, size);
    return to_utf8(file);
  }
  Json prepare(const std::string& path) { return call("prepare_share_attachment", {{"filePath", path}}); }
  Json prepare_bytes(std::string bytes) {
    // value() throws when the call itself is rejected. A refusal told in the reply comes back as
    // Json with an "error", which is what the tests compare.
    return workstation.try_call({.command = "prepare_share_bytes", .body = std::move(bytes)}).value();
  }

  // Holds on purpose what must not leave the workstation: a last name, a birth date and an origin.
  // There is no "includeName", so the name is withheld, and the label has blanks around it to show
  // that it is trimmed.
  static Json record(Json files = Json::array()) {
    return {{"clientId", "share-1"},
            {"wearer", {{"label", " L. B. "}, {"lastName", "Béranger"}, {"birthDate", "2015-03-14"}}},
            {"message", "Décentrement ?"},
            {"consultations", {{{"id", "c1"}}}},
            {"files", std::move(files)},
            {"origin", {{"wearerId", "w1"}, {"fileId", "f1"}}}};
  }
  Json create(const Json& share) { return call("create_share", {{"share", share}}); }

  // Announces a video of that size, and gives the arguments that upload it.
  Json announce_video(std::uintmax_t size) {
    // The reply of prepare_share_attachment serves as the file's record once the share's own keys
    // are added. Its "path" is then handed to the upload.
    Json file = prepare(stored("film.mp4", kVideoHead, size));
    file.update({{"clientId", "file-1"}, {"consultationId", "c1"}, {"kind", "video"}});
    const Json share = create(record(Json::array({file}))).at("share");
    return {{"shareId", share["id"]}, {"clientId", "file-1"}, {"path", file["path"]}};
  }
  std::vector<std::string> offsets_sent() {
    // The offset is the first query parameter of a chunk's request, kept as text, so tests compare
    // with "4194304" and not with a number.
    std::vector<std::string> offsets;
    for (const auto& request : platform.requests("PUT", kChunks))
      offsets.push_back(request.query.at(0).second);
    return offsets;
  }
};

TEST_F(Assistance, PreparesAnAttachmentByItsContent) {
  const std::string scan = "\xFF\xDA\0\x08\x01\x01\0\0\x3F\0pixels\xFF\xD9"s;  // One component, whole band.
  // The name says PNG and the content says JPEG: the content decides. The segment holding "Paris"
  // must be gone from the prepared copy, which is the first two bytes followed by the scan, and
  // the hash is that of the copy.
  const Json photo = prepare(stored("a.png", "\xFF\xD8\xFF\xFE\0\7Paris"s + scan));
  EXPECT_EQ(photo["contentType"], "image/jpeg");
  EXPECT_EQ(photo["sha256"], sha256_hex("\xFF\xD8" + scan));
  EXPECT_EQ(read_file(to_path(photo["path"].get<std::string>())), "\xFF\xD8" + scan);

  // Exactly at the limit: 20 << 20 is 20,971,520 bytes. A document is not rewritten, so its own
  // path comes back, where a photo gets a new one.
  const std::string document = stored("b.jpg", "%PDF-1.4", 20 << 20);
  EXPECT_EQ(prepare(document)["path"], document);
  EXPECT_EQ(prepare(document)["sizeBytes"], 20 << 20);

  // The first two are one byte over their limits. The last is the cleaned copy made above: it lies
  // in the outbox, which is not a place to attach files from.
  const std::pair<std::string, const char*> refused[] = {
      {stored("c.pdf", "%PDF-1.4", (20 << 20) + 1), "Fichier trop volumineux (max 20 Mo)"},
      {stored("d.mp4", kVideoHead, (300 << 20) + 1), "Vidéo trop volumineuse (max 300 Mo)"},
      {stored("e.jpg", "GIF89a"), "Format non pris en charge par le partage"},
      // A phone's HEIC photo attached as a document: never sent on uncleaned as a video.
      {stored("e.heic", "....ftypheic...."), "Format non pris en charge par le partage"},
      {stored("f.jpg", "\xFF\xD8\xFF\xE1\x7F"), "Photo illisible"},
      {photo["path"].get<std::string>(), "Chemin non autorise"}};
  for (const auto& [path, error] : refused) EXPECT_EQ(prepare(path)["error"], error);

  // Clearing removes the cleaned copy that prepare made and leaves the user's document, which was
  // never copied.
  call("clear_share_outbox");
  EXPECT_FALSE(is_file(to_path(photo["path"].get<std::string>())));
  EXPECT_TRUE(is_file(to_path(document)));
}

TEST_F(Assistance, TakesOnlyPicturesAndJsonFromThePages) {
  EXPECT_EQ(prepare_bytes("{}")["contentType"], "application/json");
  EXPECT_EQ(prepare_bytes("\x89PNG\r\n\x1A\n")["contentType"], "image/png");
  // The size is read from what the header declares: 60000 × 60000 is 3,600 megapixels. The next
  // case, 10000 × 10000, is exactly 100 and passes.
  EXPECT_EQ(prepare_bytes(png_declaring(60000, 60000)),
            failure("Image trop grande : 60000 × 60000 pixels (100 mégapixels au plus)"));
  EXPECT_EQ(prepare_bytes(png_declaring(10000, 10000))["contentType"], "image/png");
  // A PDF is accepted as an attachment by its path, but not as bytes from a page.
  for (const char* bytes : {"abc", "%PDF-1.4", ""}) {
    EXPECT_EQ(prepare_bytes(bytes)["error"], "Contenu non pris en charge par le partage");
  }
  // Without a body the call is rejected outright, instead of answered with an "error" in the
  // reply.
  EXPECT_EQ(workstation.rejection("prepare_share_bytes"), "Contenu attendu en octets");
}

TEST_F(Assistance, SendsNoPathOriginOrWithheldName) {
  announce_video(100);
  // Searches the raw body and not its parsed fields, so a withheld value would be found under
  // whatever key it was sent.
  const std::string withheld = platform.requests("POST", "/support/shares").back().body;
  for (const char* secret : {"Béranger", "2015", "film.mp4", "w1", "origin"}) {
    EXPECT_THAT(withheld, Not(HasSubstr(secret)));
  }
  EXPECT_THAT(withheld, HasSubstr(R"("label":"L. B.")"));

  // The text "true" is not the boolean: the name goes out for the boolean alone, and is null
  // otherwise.
  for (const Json& include_name : {Json("true"), Json(true)}) {
    Json named = record();
    named["includeName"] = include_name;
    create(named);
    const Json sent = platform.requests("POST", "/support/shares").back().json();
    EXPECT_EQ(sent["wearer"]["lastName"], include_name == true ? Json("Béranger") : Json());
  }
  // A label of blanks is empty once trimmed, so the share has no wearer to show.
  EXPECT_EQ(create({{"wearer", {{"label", "  "}}}})["error"], "Porteur absent");
}

// Whatever the pages send, a share takes little memory: past its bounds it is refused before anything is
// copied or sent.
TEST_F(Assistance, AShareHoldsAWholeHistoryAndNoMore) {
  // Builds a share with the given numbers of consultations and files, and `text` letters in the
  // first consultation's label. It needs at least one consultation, because the label goes to
  // index 0.
  const auto sized = [](std::size_t consultations, std::size_t files, std::size_t text = 0) {
    Json share = record();
    share["consultations"] = Json::array();
    for (std::size_t i = 1; i <= consultations; ++i)
      share["consultations"].push_back({{"id", fmt::format("c{}", i)}});
    share["consultations"][0]["label"] = std::string(text, 'm');
    share["files"] = Json::array();
    for (std::size_t i = 1; i <= files; ++i)
      share["files"].push_back({{"clientId", fmt::format("f{}", i)},
                                {"consultationId", "c1"},
                                {"kind", "photo"},
                                {"contentType", "image/jpeg"},
                                {"sizeBytes", 1},
                                {"sha256", std::string(64, '0')}});
    return share;
  };
  // One past each bound. The label alone fills the 16 Mo, and the rest of the share takes it over,
  // which is told as 17.
  const std::pair<Json, std::string> refused[] = {
      {sized(501, 0), "Partage trop volumineux : 501 consultations, 500 au plus"},
      {sized(1, 1001), "Partage trop volumineux : 1001 fichiers, 1000 au plus"},
      {sized(1, 0, 16 << 20), "Partage trop volumineux : 17 Mo de textes, 16 Mo au plus"},
  };
  for (const auto& [share, error] : refused)
    EXPECT_EQ(create(share), (Json{{"success", false}, {"error", error}}));
  EXPECT_THAT(platform.requests("POST", "/support/shares"), IsEmpty());

  // The largest counts that pass, 500 and 1000, together with 1 Mo of text in one label.
  const Json largest = create(sized(500, 1000, 1 << 20));
  // On failure, shows the start of the reply alone, which could hold a thousand files.
  EXPECT_EQ(largest["success"], true) << largest.dump().substr(0, 300);
  EXPECT_EQ(platform.requests("POST", "/support/shares").back().json()["files"].size(), 1000);
}

// The pages hold these texts to their lengths; a call that does not go through them is held the same.
TEST_F(Assistance, RefusesATextLongerThanThePagesTake) {
  // "é" takes two bytes, so a limit counted in bytes would already refuse 4000 of them. The blank
  // and the newline around the text must not count either: text(4000) has 4002 characters before
  // trimming.
  const auto text = [](std::size_t characters) {
    std::string written;
    for (std::size_t i = 0; i < characters; ++i) written += "é";
    return " " + written + "\n";
  };
  Json share = record();
  share["message"] = text(4001);
  EXPECT_EQ(create(share)["error"], "Question trop longue (4001 caractères : 4000 au plus)");
  EXPECT_THAT(platform.requests("POST", "/support/shares"), IsEmpty());
  share["message"] = text(4000);
  const Json id = create(share)["share"]["id"];
  ASSERT_EQ(call("submit_share", {{"id", id}})["success"], true);

  const auto reply = [&](std::size_t characters) {
    return call("reply_share", {{"id", id}, {"clientId", "m"}, {"text", text(characters)}});
  };
  EXPECT_EQ(reply(2001)["error"], "Message trop long (2001 caractères : 2000 au plus)");
  EXPECT_EQ(reply(2000)["success"], true);

  // One text at a time is over its limit: first the title, then, with the title corrected, the
  // description. Each error therefore belongs to the text just changed.
  Json ticket{{"clientId", "t"}, {"type", "idea"}, {"title", text(121)}, {"description", "Par date"}};
  EXPECT_EQ(call("send_ticket", {{"ticket", ticket}})["error"],
            "Titre trop long (121 caractères : 120 au plus)");
  ticket["title"] = text(120);
  ticket["description"] = text(5001);
  EXPECT_EQ(call("send_ticket", {{"ticket", ticket}})["error"],
            "Description trop longue (5001 caractères : 5000 au plus)");
  // Neither refusal above reached the service.
  EXPECT_THAT(platform.requests("POST", "/support/api/tickets"), IsEmpty());
  ticket["description"] = text(5000);
  const Json ticket_id = call("send_ticket", {{"ticket", ticket}})["ticket"]["id"];
  // Stops here without an id, since the replies below need it.
  ASSERT_TRUE(ticket_id.is_string());
  const auto answer = [&](std::size_t characters) {
    return call("reply_ticket", {{"id", ticket_id}, {"clientId", "m"}, {"body", text(characters)}});
  };
  EXPECT_EQ(answer(5001)["error"], "Message trop long (5001 caractères : 5000 au plus)");
  EXPECT_EQ(answer(5000)["success"], true);
}

TEST_F(Assistance, FollowsAShareFromDraftToWithdrawal) {
  const Json upload = announce_video(100);
  const Json id{{"id", upload["shareId"]}};
  // Submitted before its file is uploaded, the share stays a draft and the reply lists the client
  // ids still awaited.
  EXPECT_EQ(call("submit_share", id)["missing"], Json::array({"file-1"}));
  EXPECT_EQ(call("upload_share_file", upload)["success"], true);
  EXPECT_EQ(call("submit_share", id)["share"]["status"], "new");

  // Has the simulated support desk answer, which makes the share unread.
  platform.edit([](Json& state) { sandbox::answer_support_requests(state, system_clock().now()); });
  const Json listed = call("get_shares")["shares"][0];
  EXPECT_EQ(listed["unread"], true);
  // The origin is not sent to the service, so the list has to add it from what the workstation
  // keeps.
  EXPECT_EQ(listed["origin"]["fileId"], "f1");
  // Opening the share marks it as read, which the next list shows. The unread check above must
  // therefore come before this call.
  EXPECT_EQ(call("get_share", id)["share"]["messages"].size(), 2);
  EXPECT_EQ(call("get_shares")["shares"][0]["unread"], false);

  Json message{{"id", id["id"]}, {"clientId", "m"}, {"text", " Merci\n"}};
  EXPECT_EQ(call("reply_share", message)["message"]["text"], "Merci");
  message["text"] = " \n";
  EXPECT_EQ(call("reply_share", message)["error"], "Message vide");
  EXPECT_EQ(call("withdraw_share", id)["success"], true);
  // The id becomes part of the request's path, so one that would lead to another address is
  // rejected before it is used.
  EXPECT_FALSE(workstation.try_call({"withdraw_share", {{"id", "../me"}}}));
}

// A share is told as sent only on an answer that names it submitted: one that names no share, another share
// or a draft confirms nothing, and sending again under the same client ids sends it once.
TEST_F(Assistance, TellsAShareSentOnlyOnceTheServiceNamesItSubmitted) {
  // The file goes up first, so that the confirmation is the one thing that can fail below.
  const Json upload = announce_video(100);
  ASSERT_EQ(call("upload_share_file", upload)["success"], true);
  const Json id{{"id", upload["shareId"]}};
  const char* kSubmit = "/support/shares/*/submit";
  // Three answers that do not confirm: no id, another share's id, and the right share still a
  // draft. Each fault serves one request, so the submit after the loop gets the true answer.
  for (const Json& patch : {Json{{"id", nullptr}}, Json{{"id", "s-other"}}, Json{{"status", "draft"}}}) {
    platform.inject({.method = "POST", .path = kSubmit, .patch = patch});
    EXPECT_THAT(call("submit_share", id).value("error", ""),
                StartsWith("Le serveur de l'assistance n'a pas confirmé"))
        << patch;
  }
  EXPECT_EQ(call("submit_share", id)["share"]["status"], "new");

  // A share without a reference cannot be shown to the fitter, so the reply counts as unreadable.
  // The second create repeats the same client id and succeeds.
  platform.inject({.method = "POST", .path = "/support/shares", .patch = {{"reference", nullptr}}});
  EXPECT_EQ(create(record())["error"], "Réponse illisible du serveur de l'assistance.");
  EXPECT_TRUE(create(record())["share"]["reference"].is_string());

  const Json message{{"id", id["id"]}, {"clientId", "m"}, {"text", "Merci"}};
  // Counted before the two attempts. Both carry the client id "m", so the messages may grow by one
  // and no more.
  const std::size_t before = call("get_share", id)["share"]["messages"].size();
  platform.inject({.method = "POST", .path = "/support/shares/*/messages", .body = "{}"});
  EXPECT_THAT(call("reply_share", message).value("error", ""),
              StartsWith("Le serveur de l'assistance n'a pas confirmé"));
  EXPECT_EQ(call("reply_share", message)["message"]["text"], "Merci");
  EXPECT_EQ(call("get_share", id)["share"]["messages"].size(), before + 1);
}

TEST_F(Assistance, TellsEachFailureInOneSentence) {
  // Each fault is met by both a share and a ticket command, and the texts are the beginnings
  // expected. A 400 passes on the service's own sentence when it has one; 401 and 429 use the
  // program's sentence whatever the body says, and a blank error counts as none.
  const struct {
    Fault fault;
    const char* share_text;
    const char* ticket_text;
  } cases[] = {
      {{.status = 400, .body = R"({"error":"Trop long"})"}, "Trop long", "Ticket refusé : Trop long"},
      {{.status = 400}, "Serveur de l'assistance indisponible (400)", "Ticket refusé : contenu invalide"},
      {{.status = 401, .body = R"({"error":"Unauthorized"})"}, "Le partage avec", "Session Orvane expirée"},
      {{.status = 404, .body = R"({"error":" "})"}, "Le partage avec", "Ticket introuvable."},
      {{.status = 429, .body = R"({"error":"slow down"})"}, "Trop d'envois", "Trop d'envois"},
      {{.status = 502, .body = "<html>"},
       "Serveur de l'assistance indisponible (502)",
       "Serveur des tickets indisponible (502)"},
      {{.status = 204}, "Réponse illisible", "Réponse illisible"},
      {{.cut = true}, "Serveur de l'assistance injoignable", "Serveur des tickets injoignable"}};
  // Taken by value because the cases are const and the next line changes the fault.
  for (auto [fault, share_text, ticket_text] : cases) {
    // A fault serves one request by default, which would leave get_tickets with a normal answer.
    fault.times = kAlways;
    platform.inject(fault);
    EXPECT_THAT(call("get_shares").value("error", ""), StartsWith(share_text));
    EXPECT_THAT(call("get_tickets").value("error", ""), StartsWith(ticket_text));
    platform.clear_faults();
  }

  call("orvane_logout");
  // Forgets the requests made so far, logout included, so that the empty list below shows that the
  // refusals come before the network.
  platform.clear_requests();
  EXPECT_EQ(call("get_shares")["error"], "Connectez-vous à Orvane pour partager un dossier.");
  EXPECT_EQ(call("get_tickets")["error"], "Connectez-vous à Orvane pour utiliser les tickets.");
  EXPECT_THAT(platform.requests(), IsEmpty());
}

TEST_F(Assistance, UploadsInChunksAndResumesWhereTheServiceStands) {
  // In chunks of 4,194,304 bytes this file takes three, at 0, 4194304 and 8388608, the last
  // holding 1,611,392 bytes.
  Json upload = announce_video(10'000'000);
  // Lets the first chunk through, then fails the second four times. The waits of 2, 4 and 6
  // seconds fall between those four attempts, and the fourth failure gives up.
  platform.inject({.path = kChunks, .skip = 1, .times = 4, .status = 503});
  EXPECT_EQ(call("upload_share_file", upload)["error"],
            "Serveur de l'assistance indisponible (503) : réessayez plus tard.");
  EXPECT_THAT(workstation.clock.sleeps.get(), ElementsAre(2s, 4s, 6s));

  platform.clear_requests();
  // The first request of the second run goes out at 10000000, the file's size, and not at
  // 20000000. The service answers with the 4194304 bytes it holds, and the upload goes on from
  // there.
  upload["received"] = 20'000'000;  // Wrong: the conflict tells the truth.
  EXPECT_EQ(call("upload_share_file", upload)["success"], true);
  EXPECT_THAT(offsets_sent(), ElementsAre("10000000", "4194304", "8388608"));
  // Still the three waits of the first run: a conflict is corrected at once, without a wait.
  EXPECT_EQ(workstation.clock.sleeps.get().size(), 3);

  // Progress over both runs: the first chunk in the first, the other two in the second. The
  // conflict reports none.
  std::vector<Json> sent;
  for (const auto& event : workstation.host.events.get())
    sent.push_back(Json::parse(event.payload_json)["sent"]);
  EXPECT_THAT(sent, ElementsAre(4194304, 8388608, 10000000));
}

TEST_F(Assistance, AnUploadEndsWhenAnotherFitterSignsIn) {
  const Json upload = announce_video(10'000'000);
  // Holds the upload at its first chunk, so the change of fitter falls while that request is under
  // way.
  auto call = start_held("upload_share_file", upload, kChunks, "PUT");
  workstation.call("orvane_logout");
  sign_in(sandbox::kOtherOptician);
  platform.release();
  const Result<Json> reply = call.get();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->at("error"), "Connectez-vous à Orvane pour partager un dossier.");
  // The rest of the first fitter's file never goes out under the next one's token.
  EXPECT_THAT(offsets_sent(), ElementsAre("0"));
  // The change of fitter ends the upload at once; it is not retried like a failing service.
  EXPECT_THAT(workstation.clock.sleeps.get(), IsEmpty());
}

TEST_F(Assistance, GivesUpAnUploadThatCannotEnd) {
  Json upload = announce_video(100);
  // The file fits in one chunk. An answer that gives a position short of the end, 0 or 7 of 100,
  // is tried four times in all. One that claims the whole file without confirming it, or gives no
  // position, ends the upload after one request.
  const struct {
    Fault fault;
    const char* error;
    std::size_t requests;
  } cases[] = {{{.status = 200, .body = R"({"received":0})"}, kIncomplete, 4},
               {{.status = 200, .body = R"({"received":100})"}, kIncomplete, 1},
               {{.status = 200, .body = "{}"}, kIncomplete, 1},
               {{.status = 409, .body = R"({"received":7,"error":"Conflit"})"}, "Conflit", 4},
               {{.status = 409, .body = R"({"error":"Conflit"})"}, "Conflit", 1},
               {{.status = 413, .body = R"({"error":"Trop lourd"})"}, "Trop lourd", 1}};
  for (auto [fault, error, requests] : cases) {
    fault.times = kAlways;
    platform.inject(fault);
    EXPECT_EQ(call("upload_share_file", upload)["error"], error);
    EXPECT_EQ(offsets_sent().size(), requests) << *fault.body;
    platform.clear_faults();
    // The request count is per case, so the record must be emptied before the next one.
    platform.clear_requests();
  }

  // The file exists and can be read: it is refused for where it lies.
  upload["path"] = to_utf8(workstation.home.write("Desktop/secret.txt", "secret"));
  EXPECT_EQ(call("upload_share_file", upload)["error"], "Chemin non autorise");
}

TEST_F(Assistance, SendsATicketOnceAndWithinItsLimits) {
  // `size` is the length of the encoded text, which is what the limit is checked against. The "id"
  // is a page's own key and must not be sent.
  const auto screenshot = [](std::size_t size) {
    return Json{{"name", "a.png"}, {"mimeType", "image/png"}, {"data", std::string(size, 'A')}, {"id", "x"}};
  };
  Json ticket{
      {"clientId", "t"},        {"type", "idea"},         {"title", "Tri"}, {"description", "Par date"},
      {"severity", "blocking"}, {"screen", " Porteurs "}, {"fileRef", " "}};
  // Changes the attachments of the one ticket that all these calls share, so its client id stays
  // the same from one send to the next.
  const auto send = [&](Json::array_t screenshots) {
    ticket["attachments"] = std::move(screenshots);
    return call("send_ticket", {{"ticket", ticket}});
  };
  EXPECT_EQ(send(Json::array_t(4, screenshot(4)))["error"], "3 captures au plus par ticket");
  // The limit is on the captures together: 12,500,000 characters pass alone below, and one more in
  // a second capture is refused.
  EXPECT_EQ(send({screenshot(12'500'000), screenshot(1)})["error"],
            "Captures trop lourdes : retirez-en une.");

  const Json id = send({screenshot(12'500'000)})["ticket"]["id"];
  const Json sent = platform.requests("POST", "/support/api/tickets").at(0).json();
  EXPECT_EQ(sent["screen"], "Porteurs");
  // A field left blank is omitted, not sent empty.
  EXPECT_FALSE(sent.contains("fileRef") || sent["attachments"][0].contains("id"));
  EXPECT_EQ(sent["context"], call("get_ticket_context"));
  // The same client id gives back the ticket already created, even though the captures differ this
  // time.
  EXPECT_EQ(send({})["ticket"]["id"], id);

  // An answer that does not name what was created confirms nothing: sent again, the ticket and the message
  // are each received once.
  ticket["clientId"] = "t2";
  platform.inject({.method = "POST", .path = "/support/api/tickets", .body = "{}"});
  EXPECT_THAT(send({}).value("error", ""), StartsWith("Le serveur des tickets n'a pas confirmé"));
  const Json second = send({})["ticket"];
  EXPECT_NE(second["id"], id);
  EXPECT_TRUE(second["reference"].is_string());
  // The first ticket and the second: the send left unconfirmed has not made a third.
  EXPECT_EQ(platform.state()["tickets"].size(), 2U);
  const Json message = {{"id", second["id"]}, {"clientId", "m2"}, {"body", "Précision"}};
  platform.inject({.method = "POST", .path = "/support/api/tickets/*/messages", .body = R"({"ok":true})"});
  EXPECT_THAT(call("reply_ticket", message).value("error", ""),
              StartsWith("Le serveur des tickets n'a pas confirmé"));
  EXPECT_TRUE(call("reply_ticket", message)["message"]["id"].is_string());
  EXPECT_EQ(call("get_ticket", {{"id", second["id"]}})["ticket"]["messages"].size(), 1U);

  call("reply_ticket", {{"id", id}, {"clientId", "m"}, {"body", " Et par nom "}});
  EXPECT_EQ(call("get_ticket", {{"id", id}})["ticket"]["messages"][0]["body"], "Et par nom");
  // Without a method or a path the fault meets whatever request comes next. A list missing from
  // the answer reads as an empty one.
  platform.inject({.body = "{}"});
  EXPECT_EQ(call("get_tickets")["tickets"], Json::array());
}

}  // namespace
}  // namespace veltra
