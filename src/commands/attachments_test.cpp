/*
 * Drives the attachment commands by name on a simulated workstation and compares the JSON replies,
 * the rows that get_attachments lists and the files really on disk. The fixture supplies a valid
 * request that a test bends with overrides, plus helpers that read the list and walk the store's
 * folder. Some tests also call the store directly, change the database or plant files. A refusal
 * is compared through rejection when the call is rejected, and with failure when an ordinary reply
 * carries it.
 */
#include <gmock/gmock.h>

#include <limits>

#ifdef __unix__
#include <sys/resource.h>

#include <csignal>
#endif

#include "config/data_folder.h"
#include "database/attachments.h"
#include "harness/workstation.h"
#include "photos/attachment_store.h"
#include "support/picture_headers.h"
#include "support/sql.h"

namespace veltra {
namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::IsEmpty;

fs::path copy_of(const Json& attachment) {
  return to_path(attachment.at("filePath").get<std::string>());
}

class Attachments : public testing::Test, protected Workstation {
 protected:
  static Json request(const fs::path& source, const Json& more = Json::object()) {
    Json args{{"fileId", "f"}, {"side", "OD"}, {"sourcePath", to_utf8(source)}, {"label", "avant"}};
    args.update(more);
    return args;
  }
  Json add(const std::string& name, const Json& more = Json::object()) {
    return call("add_attachment", request(home.write(name, name), more));
  }
  // Growing a short file fills the rest with zeros, which gives files of hundreds of megabytes
  // without holding them in memory and keeps the head that the type is read from.
  fs::path sized(const std::string& name, std::string_view head, std::uintmax_t size) {
    const fs::path file = home.write(name, head);
    fs::resize_file(file, size);
    return file;
  }
  Json listed(const Json& side = nullptr) {
    return call("get_attachments", {{"fileId", "f"}, {"side", side}}).at("attachments");
  }
  // Walks the disk and not the database, so a file without a row shows up. The folder must exist,
  // as the iterator throws on a missing one, and the order is unspecified.
  std::vector<fs::path> copies() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(attachments_dir(state().data_dir))) {
      if (entry.is_regular_file()) files.push_back(entry);
    }
    return files;
  }
};

TEST_F(Attachments, ACopyIsTypedByItsNameAndAVideoByItsContent) {
  // The copy keeps only the last extension, lowercased, and none if it is eleven letters long or
  // not plain ASCII. For .mp4, .mov, .m4v and .webm the type follows the bytes: a .mp4 holding
  // "ftypqt" is video/quicktime. Under .avi the head changes nothing.
  const struct {
    std::string name, bytes, extension, type;
  } cases[] = {
      {"scan é.JPG", "a", ".jpg", "image/jpeg"},
      {"lettre.docx", "b", ".docx", "application/msword"},
      {"notes", "c", "", "application/octet-stream"},
      {"a.tar.gz", "d", ".gz", "application/octet-stream"},
      {"a.abcdefghijk", "e", "", "application/octet-stream"},
      {"a.pné", "f", "", "application/octet-stream"},
      {"a.\u212A", "g", "", "application/octet-stream"},  // The Kelvin sign, which lowers to "k".
      {"a.mp4", "....ftypqt  ", ".mp4", "video/quicktime"},
      {"a.mov", "....ftypisom", ".mov", "video/mp4"},
      {"a.m4v", "....moov....", ".m4v", "video/quicktime"},
      {"a.webm", "\x1A\x45\xDF\xA3....webm", ".webm", "video/webm"},
      {"a.avi", "....ftypisom", ".avi", "application/octet-stream"},
  };
  for (const auto& [name, bytes, extension, type] : cases) {
    const Json added = call("add_attachment", request(home.write(name, bytes)));
    // The id is a four-character prefix followed by the uuid that also names the copy.
    const std::string uuid = added.at("id").get<std::string>().substr(4);
    EXPECT_EQ(copy_of(added), state().data_dir / "attachments/f/OD" / (uuid + extension));
    EXPECT_EQ(read_file(copy_of(added)), bytes);
    EXPECT_EQ(added.at("filename"), name);
    EXPECT_EQ(added.at("fileType"), type) << name;
  }
}

TEST_F(Attachments, UnfitRequestsAreRefused) {
  const fs::path text = home.write("a.txt", "a");
  // The two sizes are one byte above 20 MiB (20 x 1,048,576 = 20,971,520) and 300 MiB
  // (314,572,800).
  const std::pair<Json, const char*> cases[] = {
      {request(text, {{"fileId", "../f"}}), "fileId contient des caracteres invalides"},
      {request(text, {{"side", ".."}}), "side doit etre OD ou OG"},
      {request(home.path()), "Fichier source introuvable"},
      {request(home.write("a.webm", "\x1A\x45\xDF\xA3matroska")), "Vidéo illisible (MP4, MOV ou WebM)"},
      {request(home.write("short.mp4", "....ftyp")), "Vidéo illisible (MP4, MOV ou WebM)"},
      // Photos whose first bytes spell a video's box: shared as videos, they would leave uncleaned.
      {request(home.write("a.mov",
                          "\xFF\xD8\xFF\xE1"
                          "ftypisom")),
       "Vidéo illisible (MP4, MOV ou WebM)"},
      {request(home.write("b.mov", "RIFFfreeWEBPVP8X")), "Vidéo illisible (MP4, MOV ou WebM)"},
      {request(home.write("c.mp4", "....ftypheic")), "Vidéo illisible (MP4, MOV ou WebM)"},
      {request(home.write("d.mov", "....ftypavif")), "Vidéo illisible (MP4, MOV ou WebM)"},
      {request(sized("a.jpg", "", 20'971'521)), "Fichier trop volumineux (max 20 Mo)"},
      {request(sized("a.mp4", "....ftypisom", 314'572'801)), "Vidéo trop volumineuse (max 300 Mo)"},
  };
  for (const auto& [args, reason] : cases) EXPECT_EQ(rejection("add_attachment", args), reason);
  EXPECT_EQ(add("a.txt", {{"followupId", ""}}), failure("followupId ne peut pas etre vide"));

  // The exact limits pass. Only the inspection runs, so 300 MiB need not be copied.
  EXPECT_TRUE(inspect_attachment_source(sized("b.jpg", "", 20'971'520)));
  EXPECT_TRUE(inspect_attachment_source(sized("b.mp4", "....ftypisom", 314'572'800)));
}

TEST_F(Attachments, PhotoBytesMustBeAJpegOrAPng) {
  const auto store = [&](const std::string& bytes) {
    return store_photo_attachment(state(), {"f", "local_1", "OG"}, "Capture", bytes, "fluo");
  };
  EXPECT_EQ(store("RIFF....WEBP"), fail("Format non pris en charge (JPEG ou PNG)"));
  EXPECT_EQ(store("\xFF\xD8\xFF" + std::string(20'971'518, 0)), fail("Photo trop volumineuse (max 20 Mo)"));

  // The eight bytes of the PNG signature are enough: the type comes from them, since the name
  // "Capture" has no extension.
  const std::string id = store("\x89PNG\r\n\x1A\n").value();
  Json photo = listed("OG").at(0);
  EXPECT_EQ(copy_of(photo).extension(), ".png");
  photo.erase("filePath");
  photo.erase("createdAt");
  EXPECT_EQ(photo, Json({{"id", id},
                         {"filename", "Capture"},
                         {"fileType", "image/png"},
                         {"fileSize", 8},
                         {"label", "fluo"},
                         {"followupId", "local_1"}}));
  EXPECT_TRUE(store("\xFF\xD8\xFF" + std::string(20'971'517, 0)));  // 20 MiB exactly.
}

TEST_F(Attachments, AreListedBySideThenNewestFirst) {
  add("a", {{"side", "OG"}});
  add("b");
  add("c");
  const auto names = [](const Json& attachments) {
    std::string text;
    for (const Json& one : attachments) text += one.value("side", "") + one.value("filename", "");
    return text;
  };
  // A row tells its side only when no side was asked for, which is why the second text has none.
  EXPECT_EQ(names(listed()), "ODcODbOGa");
  EXPECT_EQ(names(listed("OD")), "cb");
  EXPECT_EQ(names(listed("od")), "");
}

TEST_F(Attachments, NothingOutsideTheirFolderIsOpenedOrDeleted) {
  const Json added = add("a.txt");
  const fs::path copy = copy_of(added);
  // "attachments2" begins with the store's own folder name, so a check that only compared the
  // start of the text would let it through.
  const fs::path neighbour = home.write(state().data_dir / "attachments2/secret", "secret");
  fs::create_symlink(neighbour, copy.parent_path() / "link");
  const auto open = [&](const fs::path& path) {
    return call("open_attachment", {{"filePath", to_utf8(path)}});
  };

  // From attachments/f/OD, three steps up lead to the data folder itself. The link lies inside the
  // store, but its target does not.
  for (const fs::path& path :
       {neighbour, copy.parent_path() / "../../../orvane.db", copy.parent_path() / "link"}) {
    EXPECT_EQ(open(path), failure("Chemin non autorise")) << path;
  }
  EXPECT_EQ(open(copy.parent_path()), failure("Fichier introuvable"));
  EXPECT_EQ(open(copy), success());
  EXPECT_THAT(host.shown_files.get(), ElementsAre(copy));

  run_sql(state().db, "UPDATE attachments SET file_path = '" + to_utf8(neighbour) + "'");
  EXPECT_EQ(call("delete_attachment", {{"attachmentId", added.at("id")}}), success());
  EXPECT_EQ(listed(), Json::array());
  EXPECT_TRUE(is_file(neighbour));
}

TEST_F(Attachments, RowAndCopyNeverPart) {
  const Json deleted{{"attachmentId", add("a").at("id")}, {"label", ""}};
  const Json kept{{"attachmentId", add("b").at("id")}, {"label", " après "}};
  EXPECT_EQ(call("update_attachment_label", kept), success());
  EXPECT_EQ(call("delete_attachment", deleted), success());
  EXPECT_EQ(call("delete_attachment", deleted), success());
  EXPECT_EQ(call("update_attachment_label", deleted), success());

  // From here on the database turns down writes. The copy of "c" has to be taken back without its
  // row, and the copy of "b" must outlast the failed delete.
  refuse_writes(state().db);
  EXPECT_EQ(add("c"), failure("Impossible d'enregistrer la piece jointe"));
  EXPECT_EQ(rejection("delete_attachment", kept), "Impossible de supprimer la piece jointe");
  EXPECT_EQ(rejection("update_attachment_label", kept), "Impossible d'enregistrer le commentaire");

  ASSERT_EQ(listed().size(), 1);
  EXPECT_EQ(listed()[0].at("label"), "après");
  EXPECT_THAT(copies(), ElementsAre(copy_of(listed()[0])));
}

// However it comes in, a label carries no control and cannot turn "gpj.exe" round to show "exe.jpg".
TEST_F(Attachments, KeepTheirLabelsCleanedOnEveryWayIn) {
  // The s suffix keeps the text whole past its embedded zero byte. Of the escape sequence only the
  // control byte goes, so "[31m" stays as ordinary characters.
  const std::string raw = "a\0b\u202Egpj.exe\u2066x\u200Fy\x07z\x1B[31m"s;
  const Json id = add("a.txt", {{"label", raw}}).at("id");
  EXPECT_EQ(listed()[0].at("label"), "abgpj.exexyz[31m");

  call("update_attachment_label", {{"attachmentId", id}, {"label", " \u200F" + raw + std::string(100, 'c')}});
  EXPECT_EQ(listed()[0].at("label"), "abgpj.exexyz[31m" + std::string(100, 'c'));
}

// A kill between the write of a copy and the insert of its row leaves what the first two hold.
TEST_F(Attachments, CopiesThatNoRowNamesGoOnTheNextAttach) {
  // The attach sweeps the whole store, not just the folder it writes to, and removes a file only
  // if it has a uuid name, lies in a side's folder and has no row.
  const fs::path folder = attachments_dir(state().data_dir);
  const fs::path listed_copy = home.write(folder / "f/OD/0b6e2a4c-6f2d-4d8e-9a51-3c1f7e2b9d40.jpg", "a");
  const fs::path listed_elsewhere = home.write(folder / "f/OG/5d1c9e7a-2b3f-4a6d-8e0c-9f4b7a1d2c36", "b");
  const fs::path left_by_a_kill = home.write(folder / "f/OD/9a7f3c21-4e5b-4c6d-8f1a-2b3c4d5e6f70.pdf", "c");
  const fs::path left_elsewhere = home.write(folder / "g/OG/1e2d3c4b-5a69-4788-96a5-b4c3d2e1f0a9", "d");
  const fs::path not_a_copy = home.write(folder / "f/OD/notes.txt", "e");
  const fs::path outside_a_side = home.write(folder / "f/7c6b5a49-3827-4615-8f4e-3d2c1b0a9f8e.jpg", "f");
  for (const auto& [id, path] :
       {std::pair{"att_a", to_utf8(listed_copy)},
        {"att_b", "/ailleurs/attachments/f/OG/5d1c9e7a-2b3f-4a6d-8e0c-9f4b7a1d2c36"}}) {
    // The second row names its copy under another root, as after a move of the data folder, and
    // must still protect it: rows and copies are not matched by full path.
    ASSERT_TRUE(
        database::add_attachment(state().db, {id, "f", std::nullopt, Side::Right, "x", path, "", 1, ""}));
  }

  const fs::path added = copy_of(add("new.txt"));
  EXPECT_THAT(copies(), testing::UnorderedElementsAre(listed_copy, listed_elsewhere, not_a_copy,
                                                      outside_a_side, added));
  EXPECT_FALSE(fs::exists(left_by_a_kill) || fs::exists(left_elsewhere));
  EXPECT_THAT(log.text(), testing::HasSubstr("Copies sans fiche supprimees count=2"));
}

#ifdef __unix__
TEST_F(Attachments, AWriteThatStopsHalfwayLeavesNoCopy) {
  const Json args = request(sized("a.jpg", "", 100'000));
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Only the soft limit drops. A process without privileges cannot raise its hard limit again, so
  // lowering that would leave the rest of the run capped.
  const rlimit full_disk{1000, usual.rlim_max};
  // Crossing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
  // write fail with an error as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);

  setrlimit(RLIMIT_FSIZE, &full_disk);
  const Json reply = call("add_attachment", args);
  // Restored before the expectations, because the limit holds for the whole process, and a test
  // report written to a file would meet it too.
  setrlimit(RLIMIT_FSIZE, &usual);

  EXPECT_THAT(reply.value("error", ""), testing::StartsWith("Erreur ecriture fichier: "));
  EXPECT_THAT(copies(), IsEmpty());
}
#endif

TEST_F(Attachments, PastesTheClipboardsPicture) {
  Json args{{"fileId", "f"}, {"side", "OG"}, {"label", "é\n" + std::string(200, 'a')}, {"followupId", "v1"}};
  host.clipboard_image = RgbaImage{1, 1, "\x10\x20\x30\xFF"};
  const Json id = call("paste_clipboard_image", args).at("id");
  const Json pasted = listed("OG").at(0);
  EXPECT_THAT(read_file(copy_of(pasted)).value(), testing::StartsWith("\x89PNG\r\n\x1A\n"));
  EXPECT_EQ(copy_of(pasted).extension(), ".png");
  EXPECT_EQ(pasted.at("id"), id);
  // The newline goes first, then the text is cut to 160 characters, counted as such and not as
  // bytes: é takes two, so the result is 161 bytes long.
  EXPECT_EQ(pasted.at("label"), "é" + std::string(159, 'a'));
  EXPECT_EQ(pasted.at("followupId"), "v1");
  EXPECT_THAT(pasted.at("filename").get<std::string>(),
              testing::MatchesRegex(R"(Capture ..-..-20.. ..\...\...)"));

  args["label"] = " \0Fluo\u202Egpj.exe\u202C "s;
  call("paste_clipboard_image", args);
  EXPECT_EQ(listed("OG").at(0).at("label"), "Fluogpj.exe");

  // Unlike in add_attachment, a wrong side comes back as a reply and not as a rejected call; the
  // picture still on the clipboard lets the call get that far.
  args["side"] = "left";
  EXPECT_EQ(call("paste_clipboard_image", args), failure("side doit etre OD ou OG"));
}

TEST_F(Attachments, SaysWhyTheClipboardGaveNoPhoto) {
  const Json args{{"fileId", "f"}, {"side", "OD"}, {"label", nullptr}, {"followupId", nullptr}};
  constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max() / 2;
  // A clipboard that throws gives the same words as an empty one. 2 x 2 pixels need 16 bytes and
  // get 15, kHuge by 3 is refused before any multiplication, and 0 x 5 needs no bytes, so only the
  // encoder stops it.
  const struct {
    std::optional<RgbaImage> image;
    bool throws;
    std::string rejection;
  } cases[] = {
      {std::nullopt, false, "Le presse-papiers ne contient pas d'image"},
      {std::nullopt, true, "Le presse-papiers ne contient pas d'image"},
      {RgbaImage{2, 2, std::string(15, 'x')}, false, "Image du presse-papiers illisible"},
      {RgbaImage{kHuge, 3, ""}, false, "Image du presse-papiers illisible"},
      {RgbaImage{0, 5, ""}, false, "Encodage PNG impossible: dimensions 0 x 5 hors format"},
  };
  for (const auto& [image, throws, text] : cases) {
    host.clipboard_image = image;
    host.clipboard_throws = throws;
    EXPECT_EQ(rejection("paste_clipboard_image", args), text);
  }
  EXPECT_THAT(listed(), IsEmpty());
}

// A few bytes that would unfold into billions of pixels, and hold a processor wherever they are drawn.
TEST_F(Attachments, PicturesTooLargeToDrawAreTurnedAwayOnEveryWay) {
  const std::string too_large = "Image trop grande : 60000 × 60000 pixels (100 mégapixels au plus)";
  for (const auto& [name, bytes] : {std::pair{"bombe.jpg", jpeg_declaring(60000, 60000)},
                                    {"bombe.png", png_declaring(60000, 60000)},
                                    {"jpeg.png", jpeg_declaring(60000, 60000)}}) {
    EXPECT_EQ(rejection("add_attachment", request(home.write(name, bytes))), too_large) << name;
  }
  // No pixel bytes at all, yet the answer is about the size: dimensions are measured before the
  // buffer's length.
  host.clipboard_image = RgbaImage{60000, 60000, ""};
  EXPECT_EQ(rejection("paste_clipboard_image", {{"fileId", "f"}, {"side", "OD"}}), too_large);
  EXPECT_THAT(listed(), IsEmpty());

  // As one stored before pictures were measured.
  const fs::path stored =
      home.write(attachments_dir(state().data_dir) / "f/OD/photo.png", png_declaring(60000, 60000));
  EXPECT_EQ(call("get_attachment_preview", {{"filePath", to_utf8(stored)}}), failure(too_large));
  EXPECT_EQ(call("prepare_share_attachment", {{"filePath", to_utf8(stored)}}), failure(too_large));

  // 12000 x 8000 is 96 million pixels, just under the limit.
  const fs::path camera = home.write("camera.jpg", jpeg_declaring(12000, 8000));
  EXPECT_EQ(call("add_attachment", request(camera)).at("success"), true);
}

TEST_F(Attachments, PreviewsStoredPicturesAlone) {
  const auto preview = [&](const fs::path& file) {
    return call("get_attachment_preview", {{"filePath", to_utf8(file)}});
  };
  const fs::path picture = copy_of(add("a.JPG"));
  // The text is base64 of the five bytes "a.JPG". They declare no dimensions, and the preview lets
  // them pass.
  EXPECT_EQ(preview(picture), success({{"dataUrl", "data:image/jpeg;base64,YS5KUEc="}}));
  EXPECT_EQ(preview(copy_of(add("a.pdf"))), failure("Format non supporte pour preview"));
  EXPECT_EQ(preview(home / "a.JPG"), failure("Chemin non autorise"));

  // Grown after it was attached, so the size has to be read from the disk, not from the row.
  fs::resize_file(picture, kMaxAttachmentBytes + 1);
  EXPECT_EQ(preview(picture), failure("Fichier trop volumineux pour preview"));
}

}  // namespace
}  // namespace veltra
