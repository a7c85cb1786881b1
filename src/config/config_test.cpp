#include <gmock/gmock.h>

#include <thread>

#include "config/journal.h"
#include "config/saved_credentials.h"
#include "config/services.h"
#include "host/headless.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

class Config : public testing::Test {
 protected:
  TempDir dir;
  AppConfig defaults = default_config(fs::path("/home/fitter"));
  ConfigFile config{dir.path(), defaults};
  MemoryCredentials store;
};

TEST_F(Config, ADamagedFileReadsAsTheDefaultsAndAPartialOneAsEmpty) {
  for (const char* text : {"\xEF\xBB\xBF{}", "[]", R"({"scan_paths": null})", R"({"scan_paths": ["a", 1]})",
                           R"({"saved_username": 5})", R"({"saved_credentials": {"username": "u"}})"}) {
    dir.write("config.json", text);
    EXPECT_EQ(config.load_config(), defaults) << text;
  }
  dir.write("config.json", R"({"saved_username": "léa", "extra": 1})");
  EXPECT_EQ(config.load_config(), AppConfig{.saved_username = "léa"});
}

TEST_F(Config, WritesItsKeysInOrderAndIndented) {
  ASSERT_TRUE(config.save_scan_paths({"C:\\Topos é"}));
  EXPECT_EQ(read_file(dir / "config.json"), R"({
  "scan_paths": [
    "C:\\Topos é"
  ],
  "saved_username": null,
  "saved_credentials": null,
  "preferred_topographers": []
})");
}

TEST_F(Config, ConcurrentChangesAreAllKept) {
  {
    std::vector<std::jthread> writers;
    for (int i = 0; i < 16; ++i) {
      writers.emplace_back(
          [&] { EXPECT_TRUE(config.update([](auto& c) { c.preferred_topographers.push_back("x"); })); });
    }
  }
  EXPECT_EQ(config.load_topographer_preferences().size(), 16u);
}

TEST_F(Config, AFailedWriteLeavesTheFormerSettings) {
  ASSERT_TRUE(config.save_scan_paths({"kept"}));
  fs::create_symlink("/dev/full", dir / "config.json.tmp");
  EXPECT_THAT(config.save_scan_paths({"lost"}).error(), testing::StartsWith("Erreur ecriture config: "));
  EXPECT_THAT(config.load_config().scan_paths, testing::ElementsAre("kept"));
}

TEST_F(Config, ThePasswordGoesToTheStoreAlone) {
  ASSERT_TRUE(save_credentials(config, store, {"léa", "s3cret"}));
  EXPECT_EQ(load_saved_credentials(config, store), (Credentials{"léa", "s3cret"}));
  EXPECT_FALSE(read_file(dir / "config.json")->contains("s3cret"));

  ASSERT_TRUE(clear_saved_credentials(config, store));
  EXPECT_FALSE(store.read("léa"));
  EXPECT_FALSE(config.load_config().saved_username);
}

TEST_F(Config, ALegacyRecordIsMovedWhenItUnmasksAndDroppedOtherwise) {
  LegacyKey key;
  key.fill(0x01);
  const auto migrate = [&](LegacyEncryptedCredentials record, std::optional<LegacyKey> with) {
    EXPECT_TRUE(config.update([&](AppConfig& c) { c = {.saved_credentials = record}; }));
    migrate_legacy_credentials(config, store, with);
    EXPECT_FALSE(config.load_config().saved_credentials);
    return load_saved_credentials(config, store);
  };
  // 'o' is 0x6F and 'k' is 0x6B; the salt is 0x20.
  EXPECT_FALSE(migrate({"u", "4e4A", " "}, std::nullopt));
  EXPECT_FALSE(migrate({"u", "4e4A", ""}, key));
  EXPECT_FALSE(migrate({"u", "4e4", " "}, key));
  EXPECT_FALSE(migrate({"u", "ff", " "}, key));
  EXPECT_EQ(migrate({"u", "4e4A", " "}, key), (Credentials{"u", "ok"}));
}

TEST(Services, AnOverrideNeverSendsTheTokenInClearToAnotherMachine) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://test.example/api//", "https://test.example/api"},
      {" \t\u00a0https://test.example/api///\u2003\n", "https://test.example/api"},
      {" http://localhost:8080/ ", "http://localhost:8080"},
      {"HTTPS://test.example", "built-in"},
      {"http://other.example", "built-in"},
      {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},
      {"http://localhost:1", "http://localhost:1"},
      {"http://localhost:65535/x", "http://localhost:65535/x"},
      {"http://localhost:0", "built-in"},
      {"http://127.0.0.1:65536", "built-in"},
      {"http://localhost:99999999999999999999/x", "built-in"},
      {"http://localhost/api/", "http://localhost/api"},
      {"http://127.0.0.1:/x", "built-in"},
      {"http://localhost", "built-in"},
      {"http://localhost:1@other.example", "built-in"},
      {"http://localhost.example.org:80", "built-in"},
      {"https://", "built-in"},
  };
  for (const auto& [value, expected] : cases) {
    setenv("SHARES_API_URL", value, 1);
    setenv("TICKETS_API_URL", value, 1);
    EXPECT_EQ(shares_api_base({.shares_base = "built-in"}), expected) << value;
    EXPECT_EQ(tickets_api_base({.tickets_base = "built-in"}), expected) << value;
  }
  unsetenv("SHARES_API_URL");
  unsetenv("TICKETS_API_URL");
}

TEST(Journal, IsMovedAsideOnlyAboveFiveMebibytes) {
  const TempDir dir;
  dir.write("journal.old.log", "older");
  dir.write("journal.log", std::string(5'242'880, 'x'));
  *open_journal(dir.path()) << 'y';
  EXPECT_EQ(fs::file_size(dir / "journal.log"), 5'242'881u);

  ASSERT_TRUE(open_journal(dir.path()));
  EXPECT_EQ(fs::file_size(dir / "journal.log"), 0u);
  EXPECT_EQ(fs::file_size(dir / "journal.old.log"), 5'242'881u);
}

}  // namespace
}  // namespace veltra
