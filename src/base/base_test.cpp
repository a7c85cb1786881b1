/*
 * Checks the base helpers through their public functions: text, identifiers, JSON, encodings,
 * paths, log and task pool. The log tests install a journal held in memory, write to it, then
 * install an empty configuration, which makes the former log write its pending counts before the
 * text is compared. Some of them depend on real time, because repeated lines are counted within a
 * window.
 */
#include <gmock/gmock.h>

#include <latch>
#include <sstream>
#include <thread>

#include "base/encoding.h"
#include "base/files.h"
#include "base/identifier.h"
#include "base/json.h"
#include "base/log.h"
#include "base/log_flood.h"
#include "base/task_pool.h"
#include "base/text.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

using namespace std::string_literals;

TEST(Text, WorksOnCharactersNotBytes) {
  EXPECT_EQ(trim("\u00a0\t é \u3000\n"), "é");
  // A lone A0 byte is not the no-break space, which is C2 A0 in UTF-8, so `trim` must leave it.
  EXPECT_EQ(trim("a \xA0"), "a \xA0");
  // Three characters here are eight bytes: two, two and four.
  EXPECT_EQ(take_chars("éà😀z", 3), "éà😀");
  // One character may become two: "ß" gives "SS".
  EXPECT_EQ(to_upper("straße é"), "STRASSE É");
  EXPECT_EQ(to_lower("ŒIL"), "œil");
  EXPECT_EQ(to_valid_utf8("a\xE9z"), "a\uFFFDz");
  // The `s` suffix keeps the leading NUL in the input. Controls and marks of text direction
  // vanish, while the damaged byte becomes U+FFFD.
  EXPECT_EQ(without_controls("\0a\tb\x7F\u0085c\u202Egpj.exe\u202C\u2066d\u2069\u200F\u061Ce\xE9"s),
            "abcgpj.exede\uFFFD");
}

// The cases follow the order of the rules: blank, too long, invalid characters, then characters
// that are not allowed. "a..b" breaks the third rule, whereas the single dot of "a.b" only breaks
// the last.
TEST(Identifier, TheFirstBrokenRuleNamesTheFailure) {
  std::string accents;
  // 101 characters but 202 bytes. They are refused while 200 letters pass, so the limit counts
  // bytes.
  for (int i = 0; i < 101; ++i) accents += "é";
  const std::pair<std::string, std::string> cases[] = {
      {"é_1-A", ""},
      {std::string(200, 'a'), ""},
      {"   ", "fileId ne peut pas etre vide"},
      {accents, "fileId trop long"},
      {"a..b", "fileId contient des caracteres invalides"},
      {"a\\b", "fileId contient des caracteres invalides"},
      {"a\0b"s, "fileId contient des caracteres invalides"},
      {" ab", "fileId contient des caracteres non autorises"},
      {"a.b", "fileId contient des caracteres non autorises"},
  };
  for (const auto& [value, error] : cases) {
    const Result<> checked = validate_identifier(value, "fileId");
    EXPECT_EQ(checked ? "" : checked.error(), error) << value;
  }
}

// Refused are a byte order mark, anything after the value, even behind a NUL, a trailing comma, an
// empty text, and nesting deep enough to exhaust the stack of a recursive parser.
TEST(Json, RefusesWhatIsNotExactlyOneSaneValue) {
  for (const std::string& text : {"\xEF\xBB\xBF{}"s, "{} x"s, "{}\0x"s, "[1,]"s, ""s,
                                  std::string(100'000, '[') + std::string(100'000, ']')}) {
    EXPECT_FALSE(parse_json(text)) << text.substr(0, 10);
  }
  // Brackets inside a string are not nesting, even after an escaped quote, which does not close
  // the string.
  EXPECT_TRUE(parse_json("\"\\\"" + std::string(200, '[') + "\""));
}

TEST(Json, ViewTellsAbsentFromNullAndNeverConverts) {
  const Json document = *parse_json(R"({"a": {"none": null, "half": 1.5, "big": 18446744073709551615}})");
  const JsonView a = JsonView(document)["a"];
  EXPECT_TRUE(a["none"].exists());
  // Looking inside a number gives an absent view, and so does going on from there, so chains need
  // no check at each step.
  EXPECT_FALSE(a["half"]["deeper"].at(3).exists());
  EXPECT_FALSE(a["half"].integer());
  // This is 2^64 - 1, beyond a signed 64-bit integer: it must give nothing rather than wrap to -1.
  EXPECT_FALSE(a["big"].integer());
  EXPECT_EQ(a["half"].text_or("-"), "-");
}

TEST(Encoding, RoundTripsAndRefusesDamage) {
  EXPECT_EQ(to_base64("foob"), "Zm9vYg==");
  EXPECT_EQ(from_base64("Zm9vYg=="), "foob");
  // In turn: a length that is not a multiple of four, padding in the middle, a character outside
  // the alphabet, and more padding than the two characters allowed.
  for (const char* damaged : {"Zm9", "Zm=v", "Zm9*", "===="}) EXPECT_FALSE(from_base64(damaged)) << damaged;
  EXPECT_EQ(from_hex("00fF"), "\0\xFF"s);
  EXPECT_FALSE(from_hex("abc"));
  EXPECT_EQ(percent_encode("é a/~"), "%C3%A9%20a%2F~");
  // "%2%" stays whole because "2%" is not a pair of digits and nothing follows the last "%".
  EXPECT_EQ(percent_decode("%C3%A9+%2%"), "é+%2%");
}

// "inner" begins with "in" as text but is another folder, which a comparison of plain strings
// would miss. The link lies inside the folder and leads out of it.
TEST(Files, APathEscapesNeitherByPrefixNorDotsNorLink) {
  const TempDir dir;
  const fs::path inside = dir.write("in/photo.jpg", "x");
  const fs::path outside = dir.write("inner/secret", "x");
  fs::create_symlink(outside, dir / "in/link");

  EXPECT_EQ(canonical_within(dir / "inner/../in/photo.jpg", dir / "in"), inside);
  for (const fs::path& path : {outside, dir / "in/../inner/secret", dir / "in/link", dir / "in/missing"}) {
    EXPECT_FALSE(canonical_within(path, dir / "in")) << path;
  }
}

TEST(Log, WritesOneLineAnEventInTheJournalLayout) {
  const LogCapture log;
  // The braces are printed as they are, since the message is no format pattern. Its final newline
  // becomes a space, hence the two spaces before "count", while the newline in the value is
  // written as a backslash and an "n".
  Logger{"orvane_veltra_lib::x"}.info("Lu {}\n", {{"count", 3}, {"error", "a \"b\"\n"}});
  EXPECT_THAT(log.text(),
              testing::MatchesRegex(R"([0-9-]{10}T[0-9:]{8}\.[0-9]{6}Z  INFO orvane_veltra_lib::x: .*)"));
  EXPECT_THAT(log.text(), testing::EndsWith(R"(: Lu {}  count=3 error="a \"b\"\n")" + "\n"s));
}

// The events of lines written in the journal, those of other modules left out.
std::vector<std::string> events_in(const std::string& journal, std::string_view module) {
  std::vector<std::string> events;
  const std::string prefix = std::string(module) + ": ";
  for (const std::string_view line : split(journal, '\n')) {
    if (const std::size_t at = line.find(prefix); at != line.npos)
      events.emplace_back(line.substr(at + prefix.size()));
  }
  return events;
}

// Of the 200 equal warnings one is written and 199 are counted. "Varie" differs each time: its
// first four lines are written and the other 96 counted together.
TEST(Log, AWarningThatRepeatsIsWrittenOnceAndThenCounted) {
  using namespace std::chrono_literals;
  const auto journal = std::make_shared<std::ostringstream>();
  install_log(LogFilter(), {.journal = journal, .repeats_every = 500ms});
  const Logger log{"orvane_veltra_lib::x"};
  for (int i = 0; i < 200; ++i) log.warn("Coupe", {{"n", 0}});
  log.warn("Coupe", {{"n", 1}});
  for (int i = 0; i < 100; ++i) log.error("Varie", {{"n", i}});
  // Lines of level info are not folded: both appear.
  log.info("Lu");
  log.info("Lu");
  // Outlasts the window of 500 ms, so that the counts come out ahead of "Ensuite".
  std::this_thread::sleep_for(550ms);
  log.info("Ensuite");
  log.warn("Coupe", {{"n", 0}});
  std::this_thread::sleep_for(550ms);
  // The two warnings after "Ensuite" leave a single line, the one with repeats=1.
  log.warn("Coupe", {{"n", 0}});
  install_log(LogFilter(), {});

  EXPECT_EQ(events_in(journal->str(), log.target),
            (std::vector<std::string>{"Coupe n=0", "Coupe n=1", "Varie n=0", "Varie n=1", "Varie n=2",
                                      "Varie n=3", "Lu", "Lu", "Coupe n=0 repeats=199", "Varie others=96",
                                      "Ensuite", "Coupe n=0 repeats=1"}));
}

// A flood of one kind of line hides neither another kind nor a first line that differs, a flood of kinds
// hides no other module's, and what was only counted is written when the log ends, as at the end of the
// process.
TEST(Log, AFloodOfOneKindHidesNoOtherAndItsCountsAreNotLost) {
  const auto journal = std::make_shared<std::ostringstream>();
  install_log(LogFilter(), {.journal = journal});
  const Logger log{"orvane_veltra_lib::import"};
  for (int i = 0; i < 500; ++i) log.warn("Fichier illisible", {{"file", i}});
  log.warn("Import echoue", {{"error", "Fichier XREF.dat absent"}, {"exam", "g65"}});
  log.warn("Import echoue", {{"error", "Dossier introuvable"}, {"exam", "g66"}});
  // The two messages above already take two of the module's 64 kinds, so 62 of these are written
  // and 38 only counted. The limit is held for each module, which is why the phone's line still
  // gets through.
  for (int i = 0; i < 100; ++i) log.warn("Sorte " + std::to_string(i));
  const Logger phone{"orvane_veltra_lib::phone"};
  phone.warn("Photo coupee", {{"n", 1}});
  install_log(LogFilter(), {});

  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.push_back("Fichier illisible file=" + std::to_string(i));
  expected.push_back(R"(Import echoue error="Fichier XREF.dat absent" exam="g65")");
  expected.push_back(R"(Import echoue error="Dossier introuvable" exam="g66")");
  for (int i = 0; i < 62; ++i) expected.push_back("Sorte " + std::to_string(i));  // 64 kinds in all.
  expected.push_back("Fichier illisible others=496");
  EXPECT_EQ(events_in(journal->str(), log.target), expected);
  // This line is missing from `expected`, which is compared exactly, so it must not bear the
  // import module's target.
  EXPECT_THAT(journal->str(), testing::EndsWith(": Lignes d'autres sortes non ecrites others=38\n"));
  EXPECT_EQ(events_in(journal->str(), phone.target), std::vector<std::string>{"Photo coupee n=1"});
}

// However long the fields, and however long the flood within one window of counts.
TEST(Log, ALineStaysShortAndAFloodOfThemSmall) {
  using namespace std::chrono_literals;
  const auto journal = std::make_shared<std::ostringstream>();
  // A window of an hour keeps counts from being written during the flood.
  install_log(LogFilter(), {.journal = journal, .repeats_every = 1h});
  const Logger logger{"orvane_veltra_lib::x"};
  const std::string huge(1'000'000, 'x');
  // The first value is cut to 300 characters and tells its full length. The second, of 152
  // characters, stays whole.
  logger.info("Lu", {{"topographer", huge}, {"name", std::string(150, 'e') + "\u00e9\u00e9"}});
  EXPECT_THAT(journal->str(),
              testing::EndsWith(" INFO orvane_veltra_lib::x: Lu topographer=\"" + std::string(300, 'x') +
                                "… [coupé, 1000000 caractères]\" name=\"" + std::string(150, 'e') +
                                "\u00e9\u00e9\"\n"));

  // A thousand kinds of 20 lines each, all with different fields, so both the limit on kinds and
  // the limit on lines of one kind are reached.
  for (int i = 0; i < 20'000; ++i) {
    logger.warn("Sorte " + std::to_string(i % 1000), {{"n", i}, {"text", huge.substr(0, 1000 + i % 7)}});
  }
  install_log(LogFilter(), {});
  constexpr std::size_t kLongestLine = 500;
  // With the 64 kinds and four lines seen above, the bound is 257 * 500 = 128,500 bytes, where
  // 20,000 lines of over 300 characters would pass six million.
  EXPECT_LT(journal->str().size(), (LogFlood::kMaxKinds * LogFlood::kLinesPerKind + 1) * kLongestLine);
}

TEST(Log, TheLongestDirectiveWinsAndNonsenseGivesTheDefault) {
  // An unknown level makes the filter fall back to info for the application's own modules and
  // warnings for others.
  const LogFilter fallback("loud=very");
  EXPECT_TRUE(fallback.allows("orvane_veltra_lib::server", LogLevel::Info));
  EXPECT_FALSE(fallback.allows("qt", LogLevel::Info));
  EXPECT_TRUE(fallback.allows("qt", LogLevel::Warn));
  // Both "a" and "ab" are prefixes of "abc". The longer one wins, and its "off" silences even
  // errors.
  EXPECT_FALSE(LogFilter("debug,a=info,ab=off").allows("abc", LogLevel::Error));
}

// Each task waits until all 40 run at once, so a pool that stopped growing earlier would hang this
// test rather than fail it.
TEST(TaskPool, GrowsSoThatBlockedTasksStarveNoOther) {
  std::latch all_running(40);
  {
    TaskPool pool(64);
    for (int i = 0; i < 40; ++i) pool.post([&] { all_running.arrive_and_wait(); });
  }
  EXPECT_TRUE(all_running.try_wait());
}

}  // namespace
}  // namespace veltra
