/*
 * Sends spoiled calls to the program's console and expects one answer to each, without an internal
 * error. The example calls are the raw material: each value inside them is removed once, then
 * replaced by every hostile value in turn. A furnished site first gets the files and records that
 * the examples refer to, so that calls can get past the lookup of their subject. One test spoils
 * the arguments of each command, another the envelope around them, and a third keeps the examples
 * in step with the command table.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "commands/areas.h"
#include "faults/command_examples.h"
#include "faults/site.h"

namespace veltra::faults {
namespace {

using namespace std::string_literals;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  while (times-- > 0) text += piece;
  return text;
}

// As they are written in a call.
const std::vector<std::string> kHostileValues{
    // Of another type, or at the end of their range.
    "null", "true", "0", "-1", "0.5", "1e308", "9223372036854775807", "-9223372036854775808",
    "18446744073709551615", "[]", "[null]", "{}", R"({"": [{}]})",
    // Texts that mean something to a path, a query, an address or a format.
    R"("")", R"("\u2003")", R"("a\u0000b")", R"("../none/../../none")", R"("'; DROP TABLE notes; --")",
    R"("a\r\nHost: b")", R"("{} %s%n %zz ?#")", R"("9999-99-99T99:99:99Z")", R"("\ud83d\udc41\u202e")",
    // Huge.
    '"' + repeated("é", 150'000) + '"', '[' + repeated(R"("a",)", 5'000) + R"("a"])",
    repeated("[", 100) + repeated("]", 100),
    // Not JSON that can be read.
    "1e999", R"("\ud800")", "\"\xFF\"", "\0"s, repeated("[", 10'000) + repeated("]", 10'000)};

// Every value inside `value`, at any depth.
std::vector<Json::json_pointer> places_in(const Json& value, const Json::json_pointer& here) {
  // The place itself comes first, then those inside it. From /args, {"a": [1]} gives /args,
  // /args/a and /args/a/0.
  std::vector<Json::json_pointer> places{here};
  if (!value.is_structured()) return places;
  for (const auto& [key, inner] : value.items()) {
    std::ranges::move(places_in(inner, here / key), std::back_inserter(places));
  }
  return places;
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& member : object.items()) keys.push_back(member.key());
  return keys;
}

// Holds the files and the records that the examples name.
struct FurnishedSite : Site {
  explicit FurnishedSite(const Json& examples) {
    home.write("Desktop/exam.csv",
               sandbox::export_files(sandbox::Format::SiriusCsv, {.coarse = true})[0].bytes);
    for (const char* name : {"ROUX.dst", "ROUX.hgt", "ROUX.tgl"}) home.write(desktop() / name, name);
    // The s suffix keeps the zero bytes; a plain literal would end at the first one when turned
    // into a string.
    home.write(attachments_dir(data_dir()) / "photo.jpg",
               "\xFF\xD8\xFF\xDA\0\x08\x01\x01\0\0\x3F\0pixels\xFF\xD9"s);
    start();
    sign_in();
    // The order counts: the example note is written on local_1, the file that create_local_file
    // makes.
    for (const char* command : {"create_local_file", "add_lens_order", "add_note"}) {
      EXPECT_TRUE(is_success(console->call(command, examples.at(command)))) << command;
    }
  }

  // The dispatcher catches what a command throws, but a command is to know its own failures.
  void expect_an_answer(const std::string& line) {
    // Some lines run to hundreds of kilobytes or more, so a failure shows only their start.
    SCOPED_TRACE(line.substr(0, 600));
    // One reply is read for each line sent. A command that answered twice would shift the replies
    // of the lines after it.
    console->send_line(line);
    const Result<Json> reply = console->receive();
    EXPECT_TRUE(reply || !reply.error().starts_with("Erreur interne")) << reply.error();
  }

  void spoil_each_value(const Json& call, const char* member) {
    // With arguments {"id": "o1"} there are two places, the whole object and the id. Each gives
    // one line with the value removed and one line per hostile value.
    for (const auto& place : places_in(call.at(member), Json::json_pointer() / member)) {
      // The patch works on a copy, so the call stays whole for the next place.
      const Json removal{{"op", "remove"}, {"path", place.to_string()}};
      expect_an_answer(dump_json(call.patch(Json::array({removal}))));

      Json spoiled = call;
      // Several hostile values, such as 1e999 or a lone zero byte, cannot be held in a Json. A
      // mark is written out instead, and the value takes its place, quotes included, in the
      // finished text.
      spoiled[place] = "$HERE";
      const std::string line = dump_json(spoiled);
      for (const std::string& value : kHostileValues)
        expect_an_answer(replace_all(line, R"("$HERE")", value));
    }
  }
};

TEST(CommandTable, HoldsTheCommandsOfThePagesAndOfTheUpdaterAndNoOther) {
  const std::vector<std::string> names = keys_of(command_examples());
  // The three are the updater's commands. A new command needs an example and a higher count here.
  EXPECT_EQ(names.size(), 80 + 3);
  EXPECT_EQ(workstation_commands().names(), names);
}

TEST(HostileArguments, GetOneAnswerFromEveryCommand) {
  const Json examples = command_examples();
  const std::vector<std::string> commands = keys_of(examples);
  const auto name = [&](std::size_t i) { return commands[i]; };
  run_trials(commands.size(), name, [&](std::size_t i) {
    // Each command gets a site of its own, so what its spoiled calls leave behind cannot affect
    // the trial of another.
    FurnishedSite site(examples);
    const Request example{commands[i], examples.at(commands[i])};
    site.spoil_each_value({{"command", example.command}, {"args", example.args}}, "args");

    // The example itself gets as far as the command's body, which meets what the others have left.
    const Result<Json> reply = site.console->try_call(example);
    // The example may still be refused, but not with an error that names the command.
    EXPECT_TRUE(reply || !reply.error().contains(example.command)) << reply.error();
    EXPECT_EQ(site.console->finish(), 0);
    site.expect_sound_files();
  });
}

TEST(HostileArguments, GetOneAnswerWhenTheCallItselfIsSpoiled) {
  const Json examples = command_examples();
  const Json& link = examples.at("pc_session_info").at("url");
  FurnishedSite site(examples);
  // Here the hostile value is the entire line, with no call around it.
  for (const std::string& line : kHostileValues) site.expect_an_answer(line);
  site.expect_an_answer("");

  // These two have empty arguments in the examples: their input travels in the body and the
  // headers, so those are spoiled instead.
  for (const char* command : {"prepare_share_bytes", "pc_send_photo"}) {
    Json call{{"command", command},
              {"body", "iVBORw0KGgo="},
              {"headers", {{"x-pc-url", link}, {"x-side", "OD"}, {"x-label", "Fluo"}}}};
    for (const char* member : {"command", "body", "headers"}) site.spoil_each_value(call, member);
    // 32 << 20 is 33,554,432 characters, sent in an otherwise intact call, since the spoiling
    // above worked on copies.
    call["body"] = std::string(32 << 20, 'A');
    site.expect_an_answer(dump_json(call));
  }
  EXPECT_EQ(site.console->finish(), 0);
}

}  // namespace
}  // namespace veltra::faults
