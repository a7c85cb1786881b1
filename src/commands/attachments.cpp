/*
 * Puts seven attachment commands into the command table and answers them with JSON replies. New
 * attachments come in by two ways, a source file that is inspected and copied or a clipboard
 * picture encoded as PNG, and both end in the store. The other handlers list, preview, open,
 * relabel or delete what is there. An error leaves either as a rejected call, through the macros
 * or fail, or as an ordinary reply built by failure.
 */
#include <limits>

#include "base/identifier.h"
#include "base/log.h"
#include "commands/areas.h"
#include "database/platform_files.h"
#include "photos/attachment_store.h"
#include "photos/picture_size.h"
#include "photos/png_encoder.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::attachments"};

Reply add_attachment(AppState& state, const std::string& file_id, const std::string& side,
                     const std::string& source_path, const std::string& label,
                     const std::optional<std::string>& followup_id) {
  // Both values become folder names, as in attachments/f/OD, so a fileId such as "../f" has to be
  // refused before a path is built from it.
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  RETURN_IF_ERROR(validate_side(side));
  ASSIGN_OR_RETURN(const AttachmentSource source, inspect_attachment_source(to_path(source_path)));

  const auto stored = store_attachment_copy(state, {file_id, followup_id, side}, source, label);
  if (!stored) return failure(stored.error());
  return success({{"id", stored->id},
                  {"filename", stored->filename},
                  {"filePath", stored->file_path},
                  {"fileType", stored->file_type},
                  {"fileSize", stored->file_size}});
}

// The clipboard's picture as a PNG file. Every failure rejects the call; a clipboard that cannot be read
// reads to the fitter as one without a picture, and its reason goes to the journal.
Result<std::string> read_clipboard_png(Clipboard& clipboard) {
  constexpr std::string_view kNoPicture = "Le presse-papiers ne contient pas d'image";
  std::optional<RgbaImage> image;
  try {
    image = clipboard.read_image();
  } catch (const std::exception& error) {  // The window may be closing under the reader.
    kLog.warn("Presse-papiers illisible", {{"error", error.what()}});
    return fail(std::string(kNoPicture));
  }
  if (!image) return fail(std::string(kNoPicture));

  constexpr std::size_t kMaxPixels = std::numeric_limits<std::size_t>::max() / 4;
  // Divides instead of multiplying, so that the test itself cannot wrap, and looks for a zero
  // width first because it is the divisor. With a width of max / 2 and a height of 3 the quotient
  // is 0, and 3 > 0 refuses the picture.
  const bool sized = image->width == 0 || image->height <= kMaxPixels / image->width;
  if (!sized) return fail("Image du presse-papiers illisible");
  RETURN_IF_ERROR(check_picture_pixels({image->width, image->height}));
  // The product cannot wrap after the test above. A 2 x 2 picture needs 16 bytes, so 15 are
  // refused; a width of 0 needs none and is left for the encoder to refuse.
  if (image->pixels.size() < image->width * image->height * 4)
    return fail("Image du presse-papiers illisible");
  const Result<std::string> png = encode_png(*image);
  if (!png) return fail("Encodage PNG impossible: {}", png.error());
  return *png;
}

Reply paste_clipboard_image(AppState& state, const std::string& file_id, const std::string& side,
                            const std::optional<std::string>& label,
                            const std::optional<std::string>& followup_id) {
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  // The side is not checked here but goes to the store with the rest, so a clipboard without a
  // picture is reported before a wrong side.
  ASSIGN_OR_RETURN(const std::string png, read_clipboard_png(state.host.clipboard));

  const Result<std::string> id =
      store_photo_attachment(state, {file_id, followup_id, side},
                             dated_photo_name("Capture", state.clock.now()), png, label.value_or(""));
  return id ? success({{"id", *id}}) : failure(id.error());
}

Reply get_attachment_preview(AppState& state, const std::string& path) {
  try {
    const Result<std::string> url = read_attachment_preview(state.data_dir, path);
    return url ? success({{"dataUrl", *url}}) : failure(url.error());
  } catch (const std::exception& error) {  // Out of memory for a large picture and its copy in base64.
    kLog.error("get_attachment_preview: tache interrompue", {{"error", error.what()}});
    return failure("Erreur lecture fichier");
  }
}

Reply get_attachments(AppState& state, const std::string& file_id, const std::optional<std::string>& side) {
  std::vector<database::AttachmentRecord> attachments;
  // The photos of another account's file are not this fitter's to see.
  if (database::file_of_another_account(state.db, file_id, state.auth.current_account_key())) {
    return success({{"attachments", std::move(attachments)}});
  }
  // No side lists the whole file; a side that parse_side does not know, such as "od", leaves the
  // list empty and still answers with success.
  if (!side) {
    attachments = database::get_all_attachments_for_file(state.db, file_id);
  } else if (const std::optional<Side> known = parse_side(*side)) {
    attachments = database::get_attachments(state.db, file_id, *known);
  }
  return success({{"attachments", std::move(attachments)}});
}

Reply open_attachment(AppState& state, const std::string& path) {
  const Result<fs::path> file = check_attachment_path(state.data_dir, path);
  if (!file) return failure(file.error());

  // Opens the path that the check returned, not the text received.
  const Result<> opened = state.host.opener.open_file(*file);
  if (opened) return success();
  kLog.warn("Ouverture piece jointe echouee", {{"error", opened.error()}});
  return failure("Impossible d'ouvrir le fichier");
}

Reply update_attachment_label(AppState& state, const std::string& id, const std::string& label) {
  RETURN_IF_ERROR(relabel_attachment(state, id, label));
  return success();
}

Reply delete_attachment(AppState& state, const std::string& id) {
  // An id that is already gone counts as deleted, so a repeated call succeeds too.
  RETURN_IF_ERROR(remove_attachment(state, id));
  return success();
}

}  // namespace

void add_attachment_commands(CommandTable& table) {
  // The names are the JSON keys for the handler's parameters after state, in the same order.
  // Several neighbours are plain strings, so two names swapped would still compile.
  table.add("add_attachment", Kind::Async, add_attachment, "fileId", "side", "sourcePath", "label",
            "followupId");
  table.add("paste_clipboard_image", Kind::Async, paste_clipboard_image, "fileId", "side", "label",
            "followupId");
  table.add("get_attachment_preview", Kind::Async, get_attachment_preview, "filePath");
  table.add("get_attachments", Kind::Sync, get_attachments, "fileId", "side");
  table.add("open_attachment", Kind::Sync, open_attachment, "filePath");
  table.add("update_attachment_label", Kind::Sync, update_attachment_label, "attachmentId", "label");
  table.add("delete_attachment", Kind::Sync, delete_attachment, "attachmentId");
}

}  // namespace veltra
