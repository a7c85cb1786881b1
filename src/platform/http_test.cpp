/*
 * Runs the HTTP client, and the API calls built on it, against servers started by each test. The
 * `HttpClient` tests check both ends of an exchange: what `send` returns, and what a `Host` last
 * received. The `Requests` tests share a sandbox platform, a fake clock and a log capture. Faults
 * are injected there before a call, and the requests counted, the sleeps recorded or the text
 * logged afterwards show how it was retried.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <thread>

#include "platform/api.h"
#include "sandbox/http_server.h"
#include "sandbox/sandbox.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using sandbox::kAlways;
using testing::HasSubstr;

// Gives one answer to everything, and remembers the last request.
struct Host {
  explicit Host(sandbox::Response answer)
      : server([this, answer](const sandbox::Request& request) {
          // Stored before the answer leaves, so that once `send` has returned, `last` holds that
          // request and not the one before.
          last.set(request);
          return answer;
        }) {}

  // Declared before `server`, whose handler writes to it: members are destroyed in reverse order,
  // so the server goes first.
  Guarded<sandbox::Request> last;
  sandbox::HttpServer server;
};

TEST(HttpClient, SendsBinaryBodiesAndFormsIntact) {
  Host host({});
  HttpClient http;
  // 2,000,003 bytes. A body handled as a C string would stop at the first zero byte, and the line
  // break at the end resembles the one that closes a multipart field.
  const std::string chunk = std::string(2'000'000, '\0') + "\xFF\r\n";

  ASSERT_TRUE(http.send(HttpRequest{Method::Put, host.server.origin(), 10s}.with_body(chunk, "image/png")));
  EXPECT_TRUE(host.last.get().body == chunk);
  EXPECT_EQ(host.last.get().header("content-length"), "2000003");
  // libcurl adds `Expect: 100-continue` to a large upload by itself, then waits for the server's
  // go-ahead before sending the body. The client must have removed it.
  EXPECT_EQ(host.last.get().header("expect"), "");

  HttpRequest upload{Method::Post, host.server.origin(), 10s};
  // The first part has no file name and must arrive as a plain field. The second has a name
  // outside ASCII, which must come through unchanged.
  upload.multipart = {{"toClean", "true"}, {"files", chunk, "œil.bin", "application/octet-stream"}};
  ASSERT_TRUE(http.send(upload));
  const std::vector<sandbox::FormPart> parts = host.last.get().parts;
  ASSERT_EQ(parts.size(), 2U);
  EXPECT_EQ(std::tie(parts[0].name, parts[0].file_name, parts[0].content), std::tuple("toClean", "", "true"));
  EXPECT_EQ(parts[1].file_name, "œil.bin");
  EXPECT_TRUE(parts[1].content == chunk);

  ASSERT_TRUE(http.send({Method::Get, host.server.origin(), 10s}));
  EXPECT_EQ(host.last.get().method, "GET") << "nothing of a request is left for the next";
}

TEST(HttpClient, StreamsASuccessfulBodyOnly) {
  const std::string installer(300'000, 'x');
  Host host({.body = installer});
  Host missing({.status = 404, .body = "absent"});
  HttpClient http;
  std::string received;
  HttpRequest request{Method::Get, host.server.origin(), 10s};
  request.sink = [&](std::string_view piece, std::optional<std::uint64_t> length) {
    // An absent length is unequal to any number, so this also checks that the size is announced
    // with every piece.
    EXPECT_EQ(length, installer.size());
    received += piece;
    // `received` is not emptied between sends. The first send ends at exactly 300,000 bytes, still
    // within the bound; the first piece of the second goes past it, and the refusal makes that
    // send fail.
    return received.size() <= installer.size();
  };

  EXPECT_EQ(http.send(request).value().body, "");
  EXPECT_TRUE(received == installer);
  EXPECT_FALSE(http.send(request)) << "the sink said stop";
  request.url = missing.server.origin();
  // The body of a 404 goes to the answer and not to the sink, whose length check would fail on
  // these 6 bytes.
  EXPECT_EQ(http.send(request).value().body, "absent");
}

TEST(HttpClient, KeepsOnlyTheBeginningOfALargeErrorBody) {
  const std::string message = R"({"error": "Dossier verrouillé"})";
  // 32 MiB of blanks after the message: the cut must keep the beginning, where the message is.
  Host missing({.status = 404, .body = message + std::string(32 << 20, ' ')});
  HttpClient http;
  HttpRequest request{Method::Get, missing.server.origin(), 10s};
  // The limit on an error's body must hold with a sink too, since the sink takes only successful
  // bodies.
  for (const bool streamed : {false, true}) {
    if (streamed) request.sink = [](std::string_view, std::optional<std::uint64_t>) { return true; };
    const HttpResponse answer = http.send(request).value();
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body.size(), kMaxErrorBodyBytes);
    EXPECT_TRUE(answer.body.starts_with(message));
    EXPECT_TRUE(answer.body_error);
  }
}

TEST(HttpClient, DropsASuccessfulBodyPastTheRequestsLimit) {
  const std::string list = R"([{"id": "a"}, {"id": "b"}])";
  Host host({.body = list});
  HttpClient http;
  HttpRequest request{Method::Get, host.server.origin(), 10s};
  // The limit is inclusive. The list is 26 bytes long: at 26 it is kept whole, at 25 nothing of it
  // is kept, rather than JSON cut short. The status stays 200, so only `body_error` tells a
  // dropped body from an empty one.
  for (const auto& [limit, kept] : {std::pair{list.size(), list}, {list.size() - 1, std::string()}}) {
    request.max_body = limit;
    const HttpResponse answer = http.send(request).value();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, kept);
    EXPECT_EQ(answer.body_error.has_value(), kept.empty());
  }
}

TEST(HttpClient, GivesUpOnAHostThatTrickles) {
  httplib::Server trickling;
  trickling.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [](std::size_t, httplib::DataSink& sink) {
                                            // One byte each 100 ms is about 10 bytes per second, a
                                            // tenth of the minimum asked below. The client should
                                            // give up after about a second, well before its 20 s
                                            // time-out; the bound of 5 s tells the two apart.
                                            std::this_thread::sleep_for(100ms);
                                            return sink.write("x", 1);
                                          });
  });
  const int port = trickling.bind_to_any_port("127.0.0.1");
  std::jthread serving([&] { trickling.listen_after_bind(); });
  while (!trickling.is_running()) std::this_thread::yield();

  HttpRequest request{Method::Get, fmt::format("http://127.0.0.1:{}/", port), 20s};
  request.min_bytes_per_second = 100;
  request.slow_for = 1s;
  request.sink = [](std::string_view, std::optional<std::uint64_t>) { return true; };
  const auto began = std::chrono::steady_clock::now();
  const HttpResult answer = HttpClient().send(request);
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().timed_out());
  EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
  // Ends the listening; the `jthread` joins when the test returns and would otherwise wait
  // forever.
  trickling.stop();
}

TEST(HttpClient, FollowsARedirectionWithoutTheTokenUnlessDirect) {
  Host other({.body = "arrived"});
  // A 307 keeps the method and the body, so the second server must get the JSON of the PUT, but
  // not the token meant for the first.
  Host first({.status = 307, .headers = {{"Location", other.server.origin()}}});
  HttpClient http;
  HttpRequest request{Method::Put, first.server.origin(), 10s};
  request.with_bearer("secret").with_json({{"a", 1}});

  EXPECT_EQ(http.send(request).value().body, "arrived");
  EXPECT_EQ(other.last.get().body, R"({"a":1})");
  EXPECT_EQ(other.last.get().header("authorization"), "");

  // A direct request does not follow the redirection: the 307 itself is the answer.
  request.direct = true;
  EXPECT_EQ(http.send(request).value().status, 307);
}

TEST(HttpClient, RefusesOtherSchemesAndBrokenHeaders) {
  Host host({});
  Host to_file({.status = 302, .headers = {{"Location", "file:///etc/hostname"}}});
  HttpClient http;
  // A file address asked for, one reached through a redirection, and a token whose line break
  // would start a header of its own, `X: b`. All end as `Unusable`, the kind that is never sent
  // again.
  for (const HttpRequest& request :
       {HttpRequest{Method::Get, "file:///etc/hostname"}, HttpRequest{Method::Get, to_file.server.origin()},
        HttpRequest{Method::Get, host.server.origin()}.with_bearer("a\r\nX: b")}) {
    const HttpResult result = http.send(request);
    ASSERT_FALSE(result) << request.url;
    EXPECT_EQ(result.error().kind, HttpError::Kind::Unusable);
  }
}

struct Requests : testing::Test {
  LogCapture log;
  sandbox::Sandbox platform;
  HttpClient http;
  FakeClock clock;
  // Built from the members above, so it must stay after them: members are initialised in the order
  // of their declaration.
  const Api api{http, clock, platform.services().api_base, platform.access_token(sandbox::kOptician)};
};

TEST_F(Requests, RetriesOnlyWhatIsSafeToSendAgain) {
  // Two 503s are followed by a 200 on the third attempt, even for a request that is not
  // idempotent. A lasting 502 uses up the three attempts and is then given as an answer. A 500 is
  // not retried even when idempotent.
  const struct {
    sandbox::Fault fault;
    bool idempotent;
    std::size_t attempts;
    std::string outcome;
  } cases[] = {
      {{.times = 2, .status = 503}, false, 3, "200"},
      {{.times = kAlways, .status = 502}, true, 3, "502"},
      {{.status = 502}, false, 1, "502"},
      {{.status = 504}, false, 1, "504"},
      {{.status = 504}, true, 2, "200"},
      {{.status = 500}, true, 1, "500"},
      {{.status = 429}, true, 2, "200"},
      {{.status = 429}, false, 1, "429"},
      {{.times = kAlways, .lose_answer = true}, false, 1, "Erreur reseau op"},
      {{.hold = true}, false, 1, "Timeout op"},
      {{.hold = true}, true, 2, "200"},
  };
  for (const auto& [fault, idempotent, attempts, outcome] : cases) {
    platform.clear_faults();
    platform.clear_requests();
    platform.inject(fault);
    // A held answer costs the whole time-out, so that case gets a short one.
    HttpRequest request = api.request(Method::Get, "/me", fault.hold ? 1s : 10s);
    request.idempotent = idempotent;

    const Result<HttpResponse> answer = api.send_with_retry("op", request);
    EXPECT_EQ(answer ? std::to_string(answer->status) : answer.error(), outcome);
    EXPECT_EQ(platform.requests().size(), attempts) << outcome;
  }
  // From the first case: `attempt` is the one that just failed, and the delay is the wait before
  // the third.
  EXPECT_THAT(log.text(), HasSubstr(R"(nouvelle tentative op="op" attempt=2 status=503 delay_ms=1000)"));
}

TEST_F(Requests, WaitsLongerAfterEachFailureToConnect) {
  platform.set_offline(true);
  EXPECT_EQ(api.send_with_retry("op", api.request(Method::Post, "/me", 10s)).error(), "Erreur reseau op");
  // Three attempts have two waits between them, and none after the last. Even this POST is
  // repeated, as no connection was made.
  EXPECT_THAT(clock.sleeps.get(), testing::ElementsAre(500ms, 1000ms));
  EXPECT_TRUE(api.get("/me", 10s).error().nothing_sent);
}

TEST_F(Requests, ALinkCannotNameAnotherHost) {
  Host thief({.body = "{}"});
  // Drops the 7 characters of the scheme. Put right after a base that ends with its host, `@`
  // would make that host the user part of the URL, and `thief` the host.
  const std::string link = "@" + thief.server.origin().substr(std::size("http://") - 1) + "/eye";
  EXPECT_EQ(api.get_json(link, 10s).error(), "erreur réseau");
  // An empty method means that no request reached it.
  EXPECT_EQ(thief.last.get().method, "");
}

TEST_F(Requests, FindsAnEyeOrSaysWhyNot) {
  // Answers the next read with a file whose left eye has this link, and gives the identifier found
  // or the failure's text, so both compare as strings.
  const auto eye_linked_as = [&](const char* href) {
    const Json file = {{"_links", {{"lefteye", {{"href", href}}}}}};
    platform.inject({.status = 200, .body = dump_json(file)});
    const Result<std::string> id = api.find_eye_id("f", Side::Left);
    return id ? *id : id.error();
  };
  EXPECT_EQ(eye_linked_as("/eyes/abc-1"), "abc-1");
  EXPECT_EQ(eye_linked_as("/eyes/"), "Oeil introuvable dans le dossier");
  EXPECT_EQ(eye_linked_as("/eyes/.."), "eye_id: ID contient des caracteres de traversal");
  EXPECT_EQ(eye_linked_as("/eyes/a?b"), "eye_id: ID contient des caracteres inattendus: 'a?b'");
  EXPECT_EQ(api.find_eye_id("unknown", Side::Left).error(), "Dossier introuvable");
}

}  // namespace
}  // namespace veltra
