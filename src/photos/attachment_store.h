#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/side.h"
#include "database/attachments.h"
#include "server/app_state.h"

// The private copies of attached files, in attachments/<file id>/<side>/ under the data folder. A copy
// is stored together with its row in the cache or not at all; the copies that a kill left without their
// row are removed by a process's first store. Failures are texts for the user.
namespace veltra {

constexpr std::uintmax_t kMaxAttachmentBytes = 20 << 20;
constexpr std::uintmax_t kMaxVideoBytes = 300 << 20;
constexpr std::size_t kMaxPhotoLabelChars = 160;

// Where an attachment is filed, as it came from outside: storing checks it.
struct AttachmentTarget {
  std::string file_id;
  std::optional<std::string> followup_id;
  std::string side;
};

// A file of the user's that may be attached.
struct AttachmentSource {
  fs::path path;
  std::string name;
  std::string extension;
  std::string media_type;
  std::uintmax_t size = 0;
};

// Refuses what is not a file, a video that is none, and what is too large.
Result<AttachmentSource> inspect_attachment_source(const fs::path& path);

// The label is kept as `clean_photo_label` makes it, on every way in.
Result<database::AttachmentRow> store_attachment_copy(AppState& state, const AttachmentTarget& target,
                                                      const AttachmentSource& source, std::string_view label);

// Takes a JPEG or a PNG, and gives the new attachment's id.
Result<std::string> store_photo_attachment(AppState& state, const AttachmentTarget& target,
                                           std::string_view name, std::string_view bytes,
                                           std::string_view label);

// An attachment's label as it is stored: without controls nor direction overrides, its first 160
// characters, without the white space around them.
std::string clean_photo_label(std::string_view label);

// Gives the attachment the label, cleaned as above. A label over 160 characters is refused with its
// count, as the album refuses it, and nothing changes. An unknown id changes nothing and is no failure.
Result<> relabel_attachment(AppState& state, std::string_view id, std::string_view label);

// For a photo that comes without a name: "Capture 21-12-2026 14.05.09", in local time.
std::string dated_photo_name(std::string_view origin, Instant taken);

// The canonical path of a regular file inside the attachments folder. Guards every use of a path that
// comes from the pages or from the cache.
Result<fs::path> check_attachment_path(const fs::path& data_dir, std::string_view path);

// A stored picture, whole, as a data URL.
Result<std::string> read_attachment_preview(const fs::path& data_dir, std::string_view path);

// Deletes the row, then the copy. Fails only when the row stays, and the copy then stays too.
Result<> remove_attachment(AppState& state, std::string_view id);

// Removes the copies of a file whose rows are gone, then its folders where they are empty.
void remove_attachment_files(const fs::path& data_dir, std::string_view file_id,
                             std::span<const std::string> paths);

}  // namespace veltra
