#include <gmock/gmock.h>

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

}  // namespace
}  // namespace veltra
