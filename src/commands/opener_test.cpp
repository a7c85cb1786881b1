/*
 * Checks the three commands that ask the desktop to show something, when the desktop refuses. Each
 * must answer with `success` false and a message for the fitter, while the technical cause goes to
 * the log. The refusal is simulated on the workstation's host, after the files that the commands
 * need have been put in place.
 */
#include <gmock/gmock.h>

#include "harness/workstation.h"

namespace veltra {
namespace {

using testing::HasSubstr;

TEST(Opener, WhatTheDesktopCannotShowIsToldWithItsReason) {
  Workstation w;
  const fs::path exported = w.home.write("exports/a.pup", "");
  w.call("set_scan_paths", {{"paths", {to_utf8(exported.parent_path())}}});
  // The attachment is really added, because `open_attachment` is called below with the `filePath`
  // of this reply, not with the source path.
  const Json attachment = w.call("add_attachment", {{"fileId", "local_1"},
                                                    {"side", "OD"},
                                                    {"label", ""},
                                                    {"sourcePath", to_utf8(w.home.write("scan.pdf", "x"))}});
  // From here on the host refuses each opening, with the cause "no application" that the log must
  // repeat.
  w.host.opener_refuses = true;

  const struct {
    const char* command;
    Json args;
    const char* reason;
    const char* logged;
  } refused[] = {
      {"reveal_journal", Json::object(), "Impossible d'ouvrir le dossier du journal",
       "Affichage du journal echoue"},
      {"reveal_topography",
       {{"file", to_utf8(exported)}},
       "Impossible d'ouvrir le dossier",
       "Affichage dans le dossier echoue"},
      {"open_attachment",
       {{"filePath", attachment.at("filePath")}},
       "Impossible d'ouvrir le fichier",
       "Ouverture piece jointe echouee"},
  };
  for (const auto& [command, args, reason, logged] : refused) {
    const Json reply = w.call(command, args);
    EXPECT_EQ(reply.at("error"), reason) << command;
    EXPECT_EQ(reply.at("success"), false) << command;
    EXPECT_THAT(w.log.text(), HasSubstr(std::string(logged) + " error=\"no application\"")) << command;
  }
  // The journal's folder is named, for the fitter to find the file by hand.
  EXPECT_EQ(w.call("reveal_journal").at("folder"), to_utf8(w.state().data_dir));
}

}  // namespace
}  // namespace veltra
