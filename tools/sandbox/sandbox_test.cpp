/*
 * Drives the sandbox over real HTTP, as a client would, and checks what comes back. Each test
 * starts a Sandbox of its own and talks to it through Caller, which signs in as a user and reduces
 * each result to a status and a body. What HTTP does not show is reached through the Sandbox
 * itself: its state, the recorded requests, the injected faults and the switch to offline. The
 * tests rely on records of the made-up practice by their ids, such as f1 or f3.
 */
#include "sandbox/sandbox.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "sandbox/exports/exports.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace veltra::sandbox {
namespace {

using namespace std::chrono_literals;

struct Answer {
  int status = 0;  // 0 when none came.
  Json body;
};

// A body that is not JSON is kept as a JSON string, so a test can compare it with plain text.
Answer answer_of(const httplib::Result& result) {
  return result ? Answer{result->status, parse_json(result->body).value_or(result->body)} : Answer{};
}

// A client that shares no code with the program's.
struct Caller {
  Caller(Sandbox& sandbox, const User& user = kOptician) : http(sandbox.services().api_base) {
    // The token is issued directly, so signing in adds nothing to the requests that the sandbox
    // records and counts.
    http.set_bearer_token_auth(sandbox.access_token(user));
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
  }

  Answer get(const std::string& path, const httplib::Headers& headers = {}) {
    return answer_of(http.Get(path, headers));
  }
  Answer post(const std::string& path, const Json& body) {
    return answer_of(http.Post(path, body.dump(), "application/json"));
  }
  Answer put(const std::string& path, const Json& body) {
    return answer_of(http.Put(path, body.dump(), "application/json"));
  }
  // Takes the form by value, as it adds the client id that goes with each grant.
  Answer grant(httplib::Params form) {
    form.emplace("client_id", "frontend");
    return answer_of(http.Post(kTokenPath, form));
  }

  httplib::Client http;
};

// A missing link gives an empty text, which the tests use to check that there is none.
std::string href(const Json& document, const char* name) {
  return JsonView(document)["_links"][name]["href"].text_or("");
}

// The order of the fields is part of the format: the upload test swaps two of them and expects a
// refusal.
httplib::MultipartFormDataItems upload_form(const std::string& code, const std::string& file_id,
                                            const std::vector<ExportFile>& files) {
  httplib::MultipartFormDataItems form{{"topographType", "topographer:" + code},
                                       {"toClean", "true"},
                                       {"cleaningFactor", "99"},
                                       {"ignoreKerato", "false"},
                                       {"pivotFormat", "false"},
                                       {"fileToLink", file_id}};
  for (const ExportFile& file : files) {
    // Only the last part of the name is sent, without the folders that an export may have.
    form.push_back({"files", file.bytes, to_utf8(to_path(file.name).filename()), "application/octet-stream"});
  }
  return form;
}

const Json kNote = {{"content", "Revoir dans un mois"}, {"public", true}};

TEST(Sandbox, TokensAreGrantedExpireAndCanBeRevoked) {
  FakeClock clock;
  Sandbox sandbox({.clock = &clock});
  Caller caller(sandbox);
  const auto sign_in = [&](const char* password) {
    return caller.grant({{"grant_type", "password"},
                         {"scope", "openid"},
                         {"username", kStaff.username},
                         {"password", password}});
  };
  EXPECT_EQ(sign_in("wrong").body["error"], "invalid_grant");

  const Json tokens = sign_in(kStaff.password).body;
  // Takes the place of the optician's token that Caller set, so /me now answers for the staff
  // user.
  caller.http.set_bearer_token_auth(tokens["access_token"].get<std::string>());
  EXPECT_EQ(caller.get("/me").body["role"], "tavrelis");
  // Exactly the initial lifetime: a token is refused as soon as its age reaches 300 s, not after
  // it.
  clock.advance(300s);
  EXPECT_EQ(caller.get("/me").status, 401);

  const httplib::Params refresh{{"grant_type", "refresh_token"},
                                {"refresh_token", tokens["refresh_token"].get<std::string>()}};
  // The refresh token outlives the access token that came with it.
  caller.http.set_bearer_token_auth(caller.grant(refresh).body["access_token"].get<std::string>());
  EXPECT_EQ(caller.get("/me").status, 200);
  sandbox.revoke_refresh_tokens();
  // The request is the one that was granted above; only the revocation has come between.
  EXPECT_EQ(caller.grant(refresh).body["error"], "invalid_grant");
}

TEST(Sandbox, EachUserSeesWhatIsTheirs) {
  Sandbox sandbox;
  Caller optician(sandbox), other(sandbox, kOtherOptician), staff(sandbox, kStaff);
  EXPECT_EQ(optician.get("/wearers").body.size(), kOpticianWearers);
  EXPECT_EQ(other.get("/wearers").body.size(), kOtherOpticianWearers);
  EXPECT_EQ(staff.get("/wearers").body.size(), kOpticianWearers + kOtherOpticianWearers);
  // Another optician's file is reported as not found, not as forbidden.
  EXPECT_EQ(other.get("/files/f1").status, 404);
  EXPECT_EQ(optician.get("/files/f1/notes").body.size(), 2);
  // The staff user sees one note more than the optician does on the same file.
  EXPECT_EQ(staff.get("/files/f1/notes").body.size(), 3);

  const httplib::Headers range{{"Range", "items=0-49"}};
  // The query is "étienne" in percent-encoded UTF-8. Staff search all accounts; an optician
  // searches only their own, finds nothing, and an empty page is answered with 416.
  EXPECT_EQ(staff.get("/accounts?q=%C3%A9tienne", range).body[0]["number"], kOtherOptician.account_number);
  EXPECT_EQ(optician.get("/accounts?q=%C3%A9tienne", range).status, 416);
}

TEST(Sandbox, AWearerIsFittedFromCreationToFollowUp) {
  Sandbox sandbox;
  Caller caller(sandbox);
  const Json wearer = caller.post("/users/u1/wearers", {{"firstName", "Éva"}, {"lastName", "Roux"}}).body;
  const Json file = caller.post(href(wearer, "self") + "/files", Json::object()).body;
  const auto follow_up = [&] {
    return caller.put(href(file, "self") + "/follow-up?mode=1",
                      {{"currentStep", 1}, {"left", Json::array()}, {"right", Json::array()}});
  };
  // The new file has no computed lens yet. The same call succeeds further down, once the left lens
  // is stored.
  EXPECT_EQ(follow_up().status, 409);

  // A document that was read cannot be sent back as it is, because it contains links.
  EXPECT_EQ(caller.put(href(file, "lefteye"), caller.get(href(file, "lefteye")).body).status, 400);
  // Just past the limit of 30 for a sphere.
  EXPECT_EQ(caller.put(href(file, "lefteye"), {{"sphere", 31}}).status, 400);
  EXPECT_EQ(caller.put(href(file, "lefteye"), {{"sphere", -2}}).status, 200);

  // The length is given because the text contains a zero byte, which would otherwise end it.
  // Together with the line break and the dashes it checks that the multipart parser hands over the
  // content byte for byte.
  auto form = upload_form("wam", file["id"].get<std::string>(), {{"a.txt", std::string("a\0\r\n--b", 7)}});
  EXPECT_EQ(caller.http.Post(href(file, "lefteye") + "/topographies", form)->status, 201);
  EXPECT_EQ(sandbox.requests("POST", "/eyes/*-left/topographies").at(0).parts.back().content,
            form.back().content);
  EXPECT_NE(href(caller.get(href(file, "self")).body, "lefttopography"), "");

  const Json lens = sandbox.state()["lenses"]["lens-f2-left"]["values"];
  sandbox.force_lens_parameter("lens:param:baseCurve", 8.25);
  // The values say that they are for the left eye, so the right one refuses them.
  EXPECT_EQ(caller.put(href(file, "rightlens"), lens).status, 400);
  // The base curve is the first parameter, and the answer shows the forced value, not the one that
  // was sent.
  EXPECT_EQ(caller.put(href(file, "leftlens"), lens).body["parameters"][0]["value"], 8.25);

  const Json control = follow_up().body;
  EXPECT_EQ(href(control, "first"), href(file, "self"));
  // A follow-up starts without a topography but takes over the eye's values, as the sphere of -2
  // below shows.
  EXPECT_EQ(href(control, "lefttopography"), "");
  EXPECT_EQ(caller.get(href(control, "lefteye")).body["sphere"], -2);
}

TEST(Sandbox, AnUploadGivesTheEyeTheCorneaOfItsFiles) {
  Sandbox sandbox;
  Caller caller(sandbox);
  const auto upload = [&](const httplib::MultipartFormDataItems& form) {
    return caller.http.Post("/eyes/eye-f4-right/topographies", form)->status;
  };
  // These exports state no keratometry.
  const Exam exam{.cornea = {.k_flat = 8.2, .k_steep = 7.9, .axis = 20, .eccentricity = 0.6}};
  auto form = upload_form("medmont_6", "f4", export_files(Format::Medmont, exam));
  ASSERT_EQ(upload(form), 201);
  const Json eye = caller.get("/eyes/eye-f4-right").body;
  EXPECT_NEAR(eye["kParameter"].get<double>(), 8.2, 0.015);
  EXPECT_NEAR(eye["steepKParameter"].get<double>(), 7.9, 0.015);
  EXPECT_NEAR(eye["eccentricity"].get<double>(), 0.6, 0.02);
  EXPECT_EQ(eye["keratometryAxis"], 20);
  // The exam gives no sphere, and the upload leaves the eye's own in place.
  EXPECT_EQ(eye["sphere"], -2.5);
  EXPECT_EQ(caller.get(href(eye, "topography")).body["points"].size(), 32 * 300);

  auto escaping = form;
  escaping.back().filename = "../" + escaping.back().filename;
  EXPECT_EQ(upload(escaping), 400);
  // The path names an eye of f4 while the form links to f3. The content is not what is refused:
  // the test above uploads a meaningless text and gets 201.
  EXPECT_EQ(upload(upload_form("wam", "f3", {{"a.txt", "a"}})), 400);
  // Swaps toClean and cleaningFactor.
  std::swap(form[1], form[2]);
  EXPECT_EQ(upload(form), 400);
}

TEST(Sandbox, OrthoKFlattensTheCentreAndSteepensARing) {
  Sandbox sandbox;
  Caller caller(sandbox);
  const Json before = caller.get("/topographies/topo-f1-right").body["points"];
  const Json after = caller.get("/topographies/topo-f1-3-right").body["points"];
  // Without this, an empty map would pass, as the loop would check nothing.
  ASSERT_GT(before.size(), 1000);
  // Points are compared by index, so both maps must list the same positions in the same order.
  for (std::size_t i = 0; i < before.size(); ++i) {
    const double distance = before[i]["a"].get<double>();
    const double change = after[i]["c"].get<double>() - before[i]["c"].get<double>();
    if (distance < 0.7) {
      ASSERT_NEAR(change, -3, 0.2);  // Her myopia.
    } else if (std::abs(distance - 3) < 0.1) {
      ASSERT_GT(change, 1);
    }
  }
}

TEST(Sandbox, FaultsMeetTheChosenRequests) {
  Sandbox sandbox;
  Caller caller(sandbox);
  const auto stored_notes = [&] { return caller.get("/files/f3/notes").body.size(); };
  // Rules are tried in the order of their injection, and one counts only the requests that no
  // earlier rule took. Attempt 1 uses up the first rule's skip and is cut by the second; 2 and 3
  // get the 503; 4 passes and uses up the third rule's skip; 5 is stored but its answer is lost; 6
  // meets no rule.
  sandbox.inject({.method = "POST", .path = "/files/*/notes", .skip = 1, .times = 2, .status = 503});
  sandbox.inject({.method = "POST", .cut = true});
  sandbox.inject({.method = "POST", .skip = 1, .lose_answer = true});
  sandbox.inject({.path = "/me", .body = "<html>"});
  // A null in the patch removes the key.
  sandbox.inject({.path = "/me", .patch = {{"_links", nullptr}}});

  // The status that each attempt gets, and the notes that the platform then holds.
  const std::pair<int, std::size_t> attempts[] = {{0, 0}, {503, 0}, {503, 0}, {201, 1}, {0, 2}, {201, 3}};
  for (const auto& [status, notes] : attempts) {
    EXPECT_EQ(caller.post("/files/f3/notes", kNote).status, status);
    EXPECT_EQ(stored_notes(), notes);
  }
  EXPECT_EQ(caller.get("/me").body, "<html>");
  EXPECT_FALSE(caller.get("/me").body.contains("_links"));
  // Requests that were cut or refused are recorded as well.
  EXPECT_EQ(sandbox.requests("POST").size(), 6);
}

TEST(Sandbox, AHeldAnswerWaitsAloneAndGoingOfflineCutsIt) {
  Sandbox sandbox;
  // Twice: once for the answer that is released, once for the one that is cut.
  sandbox.inject({.path = "/me", .times = 2, .hold = true});
  const auto ask = [&] { return std::async([&] { return Caller(sandbox).get("/me").status; }); };
  Caller caller(sandbox);

  auto released = ask();
  // Waits until the request has arrived, so that the checks below cannot run ahead of it.
  ASSERT_TRUE(sandbox.wait_for("GET", "/me"));
  // A held answer does not keep the state locked, so other requests go through.
  EXPECT_EQ(caller.get("/wearers").status, 200);
  EXPECT_EQ(released.wait_for(0s), std::future_status::timeout);
  sandbox.release();
  EXPECT_EQ(released.get(), 200);

  auto cut = ask();
  // The 2 asks for the second such request, as the first is still on record.
  ASSERT_TRUE(sandbox.wait_for("GET", "/me", 2));
  sandbox.set_offline(true);
  EXPECT_EQ(cut.get(), 0);
  EXPECT_EQ(caller.http.Get("/me").error(), httplib::Error::Connection);
  sandbox.set_offline(false);
  // The same client works again because the address has not changed, and both holds are used up.
  EXPECT_EQ(caller.get("/me").status, 200);
}

TEST(Sandbox, AChangeIsOnDiskBeforeItIsAnswered) {
  const TempDir folder;
  Sandbox first({.state_file = folder / "state.json"});
  ASSERT_EQ(Caller(first).post("/files/f3/notes", kNote).status, 201);

  // Opened while the first sandbox is still alive, so the note can only come from a save made at
  // the change, not at the end.
  Sandbox second({.state_file = folder / "state.json"});
  EXPECT_EQ(Caller(second).get("/files/f3/notes").body[0]["content"], kNote["content"]);
  EXPECT_THROW(Sandbox({.state_file = folder.write("broken.json", "{")}), std::runtime_error);
}

}  // namespace
}  // namespace veltra::sandbox
