/*
 * Tests the update commands end to end against a local HTTP server whose answer each test chooses.
 * The fixture starts the server, then a workstation pointed at its address; a test sets an answer,
 * calls a command and compares the reply or the rejection. The cases cover manifests that are too
 * long, an error page that goes on, the addresses a package may come from and a package that is
 * too large.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>

#include "harness/workstation.h"

namespace veltra {
namespace {

using testing::HasSubstr;

// An update host that serves what a test gives it: a hostile one, mostly.
class UpdateHost {
 public:
  // The port is bound before the thread starts, so `base()` is valid at once, and the wait keeps a
  // test from calling a server that does not listen yet. The handler looks up `answer_` on each
  // request, which lets a test change the answer between two commands.
  UpdateHost() {
    server_.Get("/.*", [this](const httplib::Request& request, httplib::Response& response) {
      answer_(request.path, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::jthread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // Stopping the server ends the listening loop, without which joining the thread would never
  // finish.
  ~UpdateHost() { server_.stop(); }

  std::string base() const { return fmt::format("http://127.0.0.1:{}/updates", port_); }

  void answer(std::function<void(const std::string& path, httplib::Response&)> answer) {
    answer_ = std::move(answer);
  }

  // A release of this package address.
  void offer(const std::string& package_url) {
    // The address is captured by value because the answer outlives this call. Whatever path is
    // asked for, the same manifest comes back, with an entry for each platform the tests name.
    answer([package_url](const std::string&, httplib::Response& response) {
      const Json manifest{{"version", "9.0.0"},
                          {"platforms",
                           {{"linux-x86_64", {{"url", package_url}, {"signature", "s"}}},
                            {"windows-x86_64", {{"url", package_url}, {"signature", "s"}}}}}};
      response.set_content(dump_json(manifest), "application/json");
    });
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::function<void(const std::string&, httplib::Response&)> answer_;
  // Declared last, so destroyed first: the thread is joined while the server and the answer it
  // uses still exist.
  std::jthread thread_;
};

// Bytes without end, for as long as the client reads them.
void endless(httplib::Response& response) {
  // Chunked, so no length is announced and the client has to count what it reads.
  response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
    static const std::string block(64 << 10, ' ');
    return sink.write(block.data(), block.size());
  });
}

// The order matters: the workstation takes the host's address, which exists once the port is
// bound.
struct Update : testing::Test {
  UpdateHost host;
  Workstation workstation{Services{.update_base = host.base(), .update_public_key = "key"}};
};

TEST_F(Update, AManifestWithoutEndIsCutAtOneMebibyte) {
  host.answer([](const std::string&, httplib::Response& response) { endless(response); });
  EXPECT_EQ(workstation.rejection("check_update"), "Manifeste de mise à jour trop volumineux");

  // The second manifest announces its length, 2 MiB, or 32 blocks of 64 KiB. Together the two
  // answers cover a size known in advance and one found while reading.
  host.answer([](const std::string&, httplib::Response& response) {
    response.set_content_provider(std::size_t{2} << 20, "application/json",
                                  [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    static const std::string block(64 << 10, ' ');
                                    return sink.write(block.data(), block.size());
                                  });
  });
  EXPECT_EQ(workstation.rejection("check_update"), "Manifeste de mise à jour trop volumineux");
}

TEST_F(Update, AnErrorIsReadNoFurtherThanItsMessage) {
  constexpr std::size_t kOffered = std::size_t{256} << 20;
  // The server's thread may still be writing once the client has gone: the count lives as long as it does.
  const auto sent = std::make_shared<std::atomic<std::size_t>>(0);
  host.answer([sent](const std::string&, httplib::Response& response) {
    response.status = 500;
    response.set_chunked_content_provider("text/html", [sent](std::size_t, httplib::DataSink& sink) {
      static const std::string block(64 << 10, ' ');
      // The body ends at 256 MiB, so a client that read everything would fail the comparison below
      // instead of hanging the test.
      if (*sent >= kOffered) {
        sink.done();
        return true;
      }
      *sent += block.size();
      return sink.write(block.data(), block.size());
    });
  });
  EXPECT_EQ(workstation.rejection("check_update"), "Serveur de mise à jour indisponible (500)");
  // A quarter is 64 MiB, or 1024 blocks. The margin leaves room for blocks the server had already
  // counted or buffered when the client stopped reading.
  EXPECT_LT(*sent, kOffered / 4) << "the rest was left unread";
}

TEST_F(Update, APackageComesOnlyOverHttpsOrFromTheUpdateHost) {
  // The first 16 characters of the base are its scheme and host, so `substr(16)` keeps the port
  // and changes the host alone. The next case appends "0" to the port, 4321 becoming 43210: that
  // address starts with the host's own text, yet is another server, and a plain prefix comparison
  // would let it in.
  const std::pair<std::string, bool> cases[] = {
      {"https://downloads.example/orvane-veltra/setup.exe", true},
      {host.base() + "/orvane-veltra/setup.exe", true},
      {"http://downloads.example/orvane-veltra/setup.exe", false},
      {"http://127.0.0.2" + host.base().substr(16) + "/setup.exe", false},
      {host.base().substr(0, host.base().find("/updates")) + "0/setup.exe", false},
      {"ftp://downloads.example/setup.exe", false},
  };
  for (const auto& [url, offered] : cases) {
    host.offer(url);
    const Result<Json> reply = workstation.try_call({"check_update"});
    // One comparison serves both outcomes: the version when the check succeeds, the error text
    // when it is refused.
    EXPECT_EQ(reply ? JsonView(*reply)["version"].text_or("") : reply.error(),
              offered ? "9.0.0" : "Paquet de mise à jour refusé : son adresse n'est pas https")
        << url;
  }
}

TEST_F(Update, APackageLargerThanAnyReleaseIsRefusedAtOnceAndLeavesNoFile) {
  host.offer(host.base() + "/orvane-veltra/setup.exe");
  // The check must succeed first, since the download takes no address of its own. The host's
  // answer is replaced afterwards, when the manifest has been read.
  ASSERT_EQ(workstation.call("check_update")["version"], "9.0.0");
  host.answer([](const std::string&, httplib::Response& response) {
    // 3 GiB is announced as the length. The shift is done on `std::size_t` because the value does
    // not fit in an `int`.
    response.set_content_provider(std::size_t{3} << 30, "application/octet-stream",
                                  [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    static const std::string block(64 << 10, 'x');
                                    return sink.write(block.data(), block.size());
                                  });
  });
  EXPECT_THAT(workstation.rejection("download_update"), HasSubstr("Paquet de mise à jour trop volumineux"));
  // The whole directory must be absent, which is stricter than finding no package in it.
  EXPECT_FALSE(fs::exists(workstation.state().data_dir / "update"));
}

}  // namespace
}  // namespace veltra
