/*
 * Starts the state in a temporary home with a written config.json, then checks which folders are
 * watched and what becomes of the archive.
 */
#include "server/app_state.h"

#include <gmock/gmock.h>

#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

TEST(AppState, FallsBackOnTheDesktopOnlyWhenNoFolderIsConfigured) {
  const TempDir home;
  FakeHost fake;
  Host host = fake.host();
  host.desktop_folder = home / "Bureau";
  // `paths` is pasted as raw JSON between the brackets, so "" makes an empty list.
  const auto start_with = [&](const std::string& paths) {
    home.write("config.json", R"({"scan_paths": [)" + paths + "]}");
    return *init_app_state({.home = home.path(), .data_dir = home.path(), .host = host});
  };

  // A configured folder that is missing must not bring the desktop back.
  const auto all_gone = start_with(R"("/no/such/folder")");
  EXPECT_THAT(all_gone->scan_paths.get(), testing::IsEmpty());
  EXPECT_EQ(all_gone->archive_dir.get(), "");

  const auto none = start_with("");
  EXPECT_THAT(none->scan_paths.get(), testing::ElementsAre(home / "Bureau"));
  EXPECT_TRUE(is_folder(home / "Bureau/Topographies_Importees"));
}

}  // namespace
}  // namespace veltra
