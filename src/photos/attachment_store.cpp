/*
 * Keeps the copies of attached files in step with their database rows. A file inspected beforehand
 * and a photo's bytes both become a Content and go through store(), which checks the target,
 * writes the copy, then adds the row, and takes the copy back if either of the last two steps
 * fails. Previews and removals start from a recorded path, which check_attachment_path must accept
 * before the file is touched. A shared mutex holds off the sweep of copies without a row while
 * this process has a copy still waiting for its row.
 */
#include "photos/attachment_store.h"

#include <functional>
#include <set>
#include <shared_mutex>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/identifier.h"
#include "base/log.h"
#include "base/text.h"
#include "config/data_folder.h"
#include "photos/file_types.h"
#include "photos/picture_size.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::attachments"};

// What is about to be stored, wherever its bytes come from.
struct Content {
  // These views point into the caller's data, and `write_to` captures by reference: a Content must
  // not outlive the call that builds it.
  std::string_view name;
  std::string_view extension;
  std::string_view media_type;
  std::uintmax_t size;
  std::function<Result<>(const fs::path& copy)> write_to;
};

// `file_id` becomes a folder name as it stands, so both callers run validate_identifier before
// they come here.
fs::path attachment_dir(const fs::path& data_dir, std::string_view file_id, Side side) {
  return attachments_dir(data_dir) / to_path(file_id) / side_label(side);
}

// A file, or a folder that is empty.
Result<> remove_entry(const fs::path& path) {
  std::error_code error;
  // A path that does not exist sets no error, so removing what is already gone succeeds. A folder
  // that still holds something fails and stays.
  fs::remove(path, error);
  if (error) return fail(error.message());
  return {};
}

Result<> copy_bytes(const fs::path& source, const fs::path& copy) {
  std::error_code error;
  // With no overwrite option, a destination that already exists is an error, and its bytes are
  // left as they were.
  if (!fs::copy_file(source, copy, error)) return fail(error.message());
  // Windows would refuse to delete the copy of a read-only file.
  fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add, error);
  return {};
}

// Named as `store` names a copy: a UUID in lower case, then its extension if any.
bool is_named_as_a_copy(const fs::path& file) {
  constexpr std::size_t kUuidSize = 36;
  const std::string name = to_utf8(file.filename());
  // Tested before the loop, which indexes 36 characters without looking at the length again. A
  // longer name needs a dot right after the UUID.
  if (name.size() < kUuidSize || (name.size() > kUuidSize && name[kUuidSize] != '.')) return false;
  for (std::size_t i = 0; i < kUuidSize; ++i) {
    const char c = name[i];
    // The hyphens of the 8-4-4-4-12 grouping.
    const bool is_hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (is_hyphen ? c != '-' : !(is_ascii_digit(c) || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Removes the copies in the file side folders that no row names. Fails, removing nothing, when the
// rows cannot be read.
Result<> remove_unlisted_copies(AppState& state) {
  ASSIGN_OR_RETURN(const std::vector<std::string> paths, database::get_all_attachment_paths(state.db));
  std::set<fs::path> named;
  // Compared by file name alone: the UUID tells copies apart, and a row still protects its copy
  // when the data folder's path is now spelt differently.
  for (const std::string& path : paths) named.insert(to_path(path).filename());

  constexpr int kSideFolderDepth = 1;  // Below the file's folder.
  std::error_code error;
  std::error_code unreadable;
  std::size_t removed = 0;
  // A folder that cannot be opened, such as one not created yet, sets `error`: the loop is then
  // skipped and the sweep still counts as done.
  for (auto entry = fs::recursive_directory_iterator(attachments_dir(state.data_dir), error);
       !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    // Depth 0 is a file's folder, 1 a side folder and 2 what lies in it, so only entries at depth
    // 2 qualify. is_regular_file follows links, hence the separate test for them.
    const bool is_copy = entry.depth() == kSideFolderDepth + 1 && entry->is_regular_file(unreadable) &&
                         !entry->is_symlink(unreadable) && is_named_as_a_copy(entry->path());
    if (!is_copy || named.contains(entry->path().filename())) continue;
    if (const Result<> gone = remove_entry(entry->path()); !gone) {
      kLog.warn("Copie sans fiche non supprimee", {{"error", gone.error()}});
    } else {
      ++removed;
    }
  }
  if (removed > 0) kLog.info("Copies sans fiche supprimees", {{"count", removed}});
  return {};
}

// Held shared by a store from the write of its copy to its row, and alone by the sweep below.
std::shared_mutex copies_without_row;

// A copy is written before its row, so a kill between the two leaves a copy that nothing lists or
// deletes. The first store into a data folder in this process removes those, and a later one again when
// the rows could not be read; never while a copy of this process is between its write and its row.
void remove_unlisted_copies_once(AppState& state) {
  // Read and changed under the exclusive lock below, which waits for the stores under way. A
  // caller must not already hold the mutex, or it would wait for itself.
  static std::set<fs::path> swept;
  const std::unique_lock lock(copies_without_row);
  if (swept.contains(state.data_dir)) return;
  if (const Result<> done = remove_unlisted_copies(state); done) swept.insert(state.data_dir);
}

// Gives back the reason of the first failure even when the copy cannot be removed; the sweep of a
// later process can still take that copy.
std::unexpected<std::string> abandon(const fs::path& copy, std::string reason) {
  if (const Result<> removed = remove_entry(copy); !removed) {
    kLog.warn("Nettoyage de la copie orpheline echoue", {{"error", removed.error()}});
  }
  return fail(std::move(reason));
}

Result<database::AttachmentRow> store(AppState& state, const AttachmentTarget& target, const Content& content,
                                      std::string_view label) {
  RETURN_IF_ERROR(validate_identifier(target.file_id, "fileId"));
  if (target.followup_id) RETURN_IF_ERROR(validate_identifier(*target.followup_id, "followupId"));
  ASSIGN_OR_RETURN(const Side side, validate_side(target.side));
  // Must come before the shared lock below, since the sweep takes the same mutex exclusively.
  remove_unlisted_copies_once(state);

  const fs::path folder = attachment_dir(state.data_dir, target.file_id, side);
  if (const Result<> created = create_folders(folder); !created) {
    return fail("Erreur creation dossier: {}", created.error());
  }

  // Shared, so that stores run side by side. It lasts until the return, and so covers the row and
  // the removal in `abandon` as well.
  const std::shared_lock writing(copies_without_row);
  const std::string uuid = uuid_v4();
  // The UUID has no dot, so this adds an extension and replaces none; an empty one leaves the bare
  // UUID, which is_named_as_a_copy accepts too.
  const fs::path copy = (folder / uuid).replace_extension(content.extension);
  if (const Result<> written = content.write_to(copy); !written) {
    return abandon(copy, "Erreur ecriture fichier: " + written.error());
  }

  // The row's id and the copy's name share one UUID. `filename` keeps the name given by the
  // caller, which plays no part in the path.
  database::AttachmentRow row{
      .id = "att_" + uuid,
      .file_id = target.file_id,
      .followup_id = target.followup_id,
      .side = side,
      .filename = std::string(content.name),
      .file_path = to_utf8(copy),
      .file_type = std::string(content.media_type),
      .file_size = static_cast<std::int64_t>(content.size),
      .label = clean_photo_label(label),
  };
  if (!database::add_attachment(state.db, row))
    return abandon(copy, "Impossible d'enregistrer la piece jointe");
  kLog.info("Attachment ajoute", {{"file_id", row.file_id}, {"side", side_label(side)}, {"id", row.id}});
  return row;
}

}  // namespace

Result<AttachmentSource> inspect_attachment_source(const fs::path& path) {
  if (!is_file(path)) return fail("Fichier source introuvable");

  const std::string extension = file_extension_lower(path);
  const bool is_video = is_video_extension(extension);
  // A video is recognised by its content, anything else by its extension. Only the first can come
  // back without a type, which is why the failure below speaks of videos.
  const std::optional<std::string_view> media_type =
      is_video ? sniff_video_type(path) : media_type_of_extension(extension);
  if (!media_type) return fail("Vidéo illisible (MP4, MOV ou WebM)");

  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return fail("Impossible de lire le fichier");
  if (is_video && size > kMaxVideoBytes) return fail("Vidéo trop volumineuse (max 300 Mo)");
  if (!is_video && size > kMaxAttachmentBytes) return fail("Fichier trop volumineux (max 20 Mo)");
  // Pictures get a further check; other types, such as a text file, are accepted on their size
  // alone.
  if (media_type->starts_with("image/")) RETURN_IF_ERROR(check_picture_file(path));

  if (!path.has_filename()) return fail("Nom de fichier invalide");
  return AttachmentSource{path, to_utf8(path.filename()), extension, std::string(*media_type), size};
}

Result<database::AttachmentRow> store_attachment_copy(AppState& state, const AttachmentTarget& target,
                                                      const AttachmentSource& source,
                                                      std::string_view label) {
  // The bytes are read from the source now, while the size and type come from its inspection: the
  // file must not change in between.
  const auto write_to = [&](const fs::path& copy) { return copy_bytes(source.path, copy); };
  return store(state, target, {source.name, source.extension, source.media_type, source.size, write_to},
               label);
}

Result<std::string> store_photo_attachment(AppState& state, const AttachmentTarget& target,
                                           std::string_view name, std::string_view bytes,
                                           std::string_view label) {
  if (bytes.size() > kMaxAttachmentBytes) return fail("Photo trop volumineuse (max 20 Mo)");
  // The type comes from the bytes, not from `name`, and it also gives the copy its extension: a
  // PNG sent as "a.jpg" is stored as a PNG.
  const std::optional<FileType> type = sniff_file_type(bytes);
  if (!type || (type->kind != FileKind::Jpeg && type->kind != FileKind::Png)) {
    return fail("Format non pris en charge (JPEG ou PNG)");
  }
  RETURN_IF_ERROR(check_picture_size(bytes));

  const auto write_to = [&](const fs::path& copy) { return write_file(copy, bytes); };
  const Content photo{name, type->extension, type->media_type, bytes.size(), write_to};
  ASSIGN_OR_RETURN(const database::AttachmentRow row, store(state, target, photo, label));
  return row.id;
}

std::string clean_photo_label(std::string_view label) {
  return clean_label(label, kMaxPhotoLabelChars);
}

Result<> relabel_attachment(AppState& state, std::string_view id, std::string_view label) {
  // Refuses where clean_photo_label would cut: 170 emoji are turned down here, while a label given
  // at storing keeps its first 160 characters.
  RETURN_IF_ERROR(check_text_length(label, kMaxPhotoLabelChars, "Commentaire trop long"));
  // Trimmed before it is cleaned, so that the blanks around a comment that fits take none of its place.
  if (!database::update_attachment_label(state.db, id, clean_photo_label(trim(label))))
    return fail("Impossible d'enregistrer le commentaire");
  return {};
}

std::string dated_photo_name(std::string_view origin, Instant taken) {
  return fmt::format("{} {}", origin, format_local(taken, "%d-%m-%Y %H.%M.%S"));
}

Result<fs::path> check_attachment_path(const fs::path& data_dir, std::string_view path) {
  std::error_code root_error;
  std::error_code file_error;
  // Both paths are made canonical, with links and ".." resolved, or the comparison below would
  // mean nothing: attachments/f/OD/../../../x is really x in the data folder. This also fails for
  // a path that does not exist.
  const fs::path root = fs::canonical(attachments_dir(data_dir), root_error);
  fs::path file = fs::canonical(to_path(path), file_error);
  if (root_error || file_error) return fail("Fichier introuvable");

  if (!is_within(file, root)) {
    kLog.warn("Acces refuse a un fichier hors du dossier des pieces jointes");
    return fail("Chemin non autorise");
  }
  // The folders under the root, and links to them, pass the test above, so what is not a file is
  // turned away here.
  if (!is_file(file)) return fail("Fichier introuvable");
  return file;
}

Result<std::string> read_attachment_preview(const fs::path& data_dir, std::string_view path) {
  ASSIGN_OR_RETURN(const fs::path file, check_attachment_path(data_dir, path));
  std::error_code error;
  // On failure file_size returns the largest value there is; without the test of `error`, an
  // unreadable size would be reported as a file too large.
  if (fs::file_size(file, error) > kMaxAttachmentBytes && !error) {
    return fail("Fichier trop volumineux pour preview");
  }
  const std::string_view media_type = media_type_of_extension(file_extension_lower(file));
  if (!media_type.starts_with("image/")) return fail("Format non supporte pour preview");

  const Result<std::string> bytes = read_file(file);
  if (!bytes) return fail("Erreur lecture fichier");
  RETURN_IF_ERROR(check_picture_size(*bytes));
  // Base64 writes 4 characters for 3 bytes, so a picture at the 20 MB limit makes a text of about
  // 27 MB.
  return fmt::format("data:{};base64,{}", media_type, to_base64(*bytes));
}

Result<> remove_attachment(AppState& state, std::string_view id) {
  const auto deleted = database::delete_attachment(state.db, id);
  if (!deleted) return fail("Impossible de supprimer la piece jointe");
  const std::optional<std::string>& path = *deleted;
  // The deletion went through but gave no path, so there is no copy to look for.
  if (!path) return {};

  // The row is gone by now, so trouble with the copy is logged and the call still succeeds. A path
  // outside the attachments folder is not deleted.
  if (const Result<fs::path> copy = check_attachment_path(state.data_dir, *path); !copy) {
    kLog.warn("Fichier de la piece jointe non supprime", {{"error", copy.error()}, {"id", id}});
  } else if (const Result<> removed = remove_entry(*copy); !removed) {
    kLog.warn("Suppression fichier echouee", {{"error", removed.error()}, {"id", id}});
  }
  kLog.info("Attachment supprime", {{"id", id}});
  return {};
}

void remove_attachment_files(const fs::path& data_dir, std::string_view file_id,
                             std::span<const std::string> paths) {
  for (const std::string& path : paths) {
    // A path that is refused or a copy that will not go is logged, and the others are still
    // handled.
    if (const Result<fs::path> copy = check_attachment_path(data_dir, path); !copy) {
      kLog.warn("Piece jointe ignoree a la suppression", {{"error", copy.error()}});
    } else if (const Result<> removed = remove_entry(*copy); !removed) {
      kLog.warn("Suppression piece jointe echouee", {{"error", removed.error()}});
    }
  }

  // The paths above were checked one by one, whereas `file_id` is about to be joined into folder
  // names, so it needs its own check.
  if (!validate_identifier(file_id, "fileId")) return;
  // Side folders go before their parent, which can only be removed once empty. Failures are
  // ignored: a folder that still holds something is meant to stay.
  for (const Side side : kSides) std::ignore = remove_entry(attachment_dir(data_dir, file_id, side));
  std::ignore = remove_entry(attachments_dir(data_dir) / to_path(file_id));
}

}  // namespace veltra
