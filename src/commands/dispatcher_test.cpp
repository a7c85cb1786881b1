/*
 * Checks that a dispatched call is decoded key by key and answered even when it is malformed,
 * unknown or throws, and that a page's journal line is shortened and cleaned.
 */
#include "commands/dispatcher.h"

#include <gmock/gmock.h>

#include <future>

#include "harness/workstation.h"

namespace veltra {
namespace {

Reply echo(AppState&, const std::string& id, std::optional<std::uint64_t> count, const Json& data) {
  if (id == "throw") throw std::runtime_error("boom");
  return Json{id, or_null(count), data};
}

TEST(Dispatcher, DecodesArgumentsInOrderAndAlwaysAnswers) {
  Workstation station;
  CommandTable table;
  table.add("echo", Kind::Async, echo, "id", "count", "data");
  Dispatcher dispatcher(table, station.core());

  // Expected texts are prefixes. A missing optional count is accepted, an extra key is ignored,
  // and the first bad key in order decides: {"count": "x"} reports the missing id.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"echo", R"({"id": "a", "count": null, "data": null, "extra": 1})", R"(["a",null,null])"},
      {"echo", R"({"id": "a", "count": 2, "data": {}})", R"(["a",2,{}])"},
      {"echo", "{", "invalid call: not JSON"},
      {"Echo", "{}", "Command Echo not found"},
      {"echo", R"({"count": "x"})", "command echo missing required key id"},
      {"echo", R"({"id": "a"})", "command echo missing required key data"},
      {"echo", R"({"id": null})", "invalid args `id` for command `echo`: "},
      {"echo", R"({"id": "a", "count": 1.5})", "invalid args `count` for command `echo`: "},
      {"echo", R"({"id": "a", "count": -1})", "invalid args `count` for command `echo`: "},
      {"echo", R"({"id": "throw", "data": 1})", "Erreur interne : boom"},
  };
  for (const auto& [name, args, expected] : cases) {
    std::promise<Reply> answer;
    // Taken before the promise moves into the callback, which would leave nothing to wait on.
    auto answered = answer.get_future();
    dispatcher.dispatch_command(
        fmt::format(R"({{"command": "{}", "args": {}}})", name, args),
        [answer = std::move(answer)](Reply reply) mutable { answer.set_value(reply); });
    const Reply reply = answered.get();
    EXPECT_THAT(reply ? reply->text() : reply.error(), testing::StartsWith(expected));
  }
}

TEST(Journal, APageLineIsCutCleanedAndNeverAboveWarn) {
  Workstation station;
  station.call("log_event", {{"level", "error"}, {"message", "é\n\t" + std::string(400, 'x')}});
  // The cut counts characters, not bytes: é, two spaces for the newline and tab, then 297 of the
  // 400 x make 300. The page's "error" comes out as INFO.
  EXPECT_THAT(station.log.text(), testing::EndsWith(" INFO orvane_veltra_lib::commands::journal: é  " +
                                                    std::string(297, 'x') + "\n"));
}

}  // namespace
}  // namespace veltra
