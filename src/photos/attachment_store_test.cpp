#include <gmock/gmock.h>

#include "base/text.h"
#include "harness/workstation.h"
#include "photos/attachment_store.h"

namespace veltra {
namespace {

class AttachmentStore : public testing::Test, protected Workstation {
 protected:
  std::string add(const std::string& label = "avant") {
    const Json args{
        {"fileId", "f"}, {"side", "OD"}, {"sourcePath", to_utf8(home.write("a.txt", "a"))}, {"label", label}};
    return call("add_attachment", args).at("id").get<std::string>();
  }
  Json label_of(const std::string& id) {
    const Json listed = call("get_attachments", {{"fileId", "f"}, {"side", nullptr}});
    for (const Json& one : listed.at("attachments")) {
      if (one.at("id") == id) return one.at("label");
    }
    return nullptr;
  }
};

// A comment sent without the album's field is held to the album's 160 characters, counted as the album
// counts them (an emoji is one), and a longer one changes nothing; one that fits is kept whole.
TEST_F(AttachmentStore, RefusesACommentOverItsLengthWithItsCount) {
  const std::string id = add();
  std::string eyes;
  for (int i = 0; i < 170; ++i) eyes += "👁";
  const Json too_long{{"attachmentId", id}, {"label", eyes}};
  EXPECT_EQ(rejection("update_attachment_label", too_long),
            "Commentaire trop long (170 caractères : 160 au plus)");
  EXPECT_EQ(label_of(id), "avant");

  const std::string longest = eyes.substr(0, 160 * std::string("👁").size());
  call("update_attachment_label", {{"attachmentId", id}, {"label", "  " + longest + " "}});
  EXPECT_EQ(label_of(id), longest);
}

// A follow-up may keep one eye's photos in its own album and the other's in the file that eye comes from.
// A phone photo is marked as taken at that follow-up wherever it goes, except in the follow-up's own
// album, as the panels mark those that they add.
TEST_F(AttachmentStore, MarksAPhonePhotoWithTheVisitItWasTakenAt) {
  host.network_addresses = {{"Wi-Fi", "192.168.1.20"}};
  const struct {
    Json session;
    std::string side, file, followup;
  } cases[] = {
      // Opened from the eye that comes from the earlier file "a", at the follow-up "s".
      {{{"fileId", "a"}, {"side", "OD"}, {"followupId", "s"}, {"otherSideFileId", "s"}}, "OD", "a", "s"},
      {{{"fileId", "a"}, {"side", "OD"}, {"followupId", "s"}, {"otherSideFileId", "s"}}, "OG", "s", ""},
      // Opened from the follow-up's own eye.
      {{{"fileId", "s"}, {"side", "OG"}, {"otherSideFileId", "a"}}, "OG", "s", ""},
      {{{"fileId", "s"}, {"side", "OG"}, {"otherSideFileId", "a"}}, "OD", "a", "s"},
  };
  for (const auto& [session, side, file, followup] : cases) {
    const std::string url = call("phone_upload_start", session).at("url").get<std::string>();
    const std::string local = "http://127.0.0.1:" + std::string(after_last(url, ':'));
    const Result<Json> sent =
        try_call({"pc_send_photo", {}, "\xFF\xD8\xFF photo", {{"x-pc-url", local}, {"x-side", side}}});
    ASSERT_TRUE(sent) << sent.error();

    const Json stored = call("get_attachments", {{"fileId", file}, {"side", side}}).at("attachments").at(0);
    const Json announced = *parse_json(host.events.get().back().payload_json);
    const Json expected = followup.empty() ? Json(nullptr) : Json(followup);
    EXPECT_EQ(stored.at("followupId"), expected) << file << " " << side;
    EXPECT_EQ(announced.at("followupId"), expected) << file << " " << side;
    EXPECT_EQ(announced.at("fileId"), file);
    call("delete_attachment", {{"attachmentId", stored.at("id")}});
  }
}

}  // namespace
}  // namespace veltra
