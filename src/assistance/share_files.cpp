/*
 * Prepares files for a share and describes them by path, type, size and SHA-256. A path is first
 * confined to the stored attachments, then the content decides the route: videos and PDFs are
 * hashed in place, while other accepted types are rewritten without metadata into the outbox and
 * the copy is hashed. The same confinement is applied again to the path of a file about to be
 * uploaded.
 */
#include "assistance/share_files.h"

#include <fstream>

#include "assistance/share_service.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "photos/attachment_store.h"
#include "photos/file_types.h"
#include "photos/photo_metadata.h"
#include "photos/picture_size.h"

namespace veltra {
namespace {

constexpr std::size_t kHashBlockBytes = 1 << 20;

fs::path outbox_dir(const fs::path& data_dir) {
  return data_dir / "partage";
}

// The hash is taken from the copy, so size and digest describe the cleaned bytes and not the
// original photo.
Result<HashedFile> prepare_photo(const fs::path& data_dir, std::string_view bytes, const FileType& type) {
  RETURN_IF_ERROR(check_picture_size(bytes));
  const std::optional<std::string> cleaned = strip_photo_metadata(bytes);
  if (!cleaned) return fail("Photo illisible");
  const Result<fs::path> copy = write_share_outbox_file(data_dir, *cleaned, type.extension);
  if (!copy) return fail("Photo non préparée (disque plein ?)");
  return hash_share_file(*copy, type.media_type);
}

}  // namespace

Result<HashedFile> prepare_share_file(const fs::path& data_dir, std::string_view path) {
  ASSIGN_OR_RETURN(const fs::path file, check_attachment_path(data_dir, path));
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return fail(kUnreadableFile);

  // Tested on the path, before the file is read whole, because a video may be far larger than what
  // should be held in memory.
  if (const auto video_type = sniff_video_type(file)) {
    if (size > kMaxVideoBytes) return fail("Vidéo trop volumineuse (max 300 Mo)");
    return hash_share_file(file, *video_type);
  }
  // Must come before read_file, which loads everything.
  if (size > kMaxAttachmentBytes) return fail("Fichier trop volumineux (max 20 Mo)");

  const Result<std::string> bytes = read_file(file);
  if (!bytes) return fail(kUnreadableFile);
  const std::optional<FileType> type = sniff_file_type(*bytes);
  if (!type) return fail("Format non pris en charge par le partage");
  if (type->kind == FileKind::Pdf) return hash_share_file(file, type->media_type);
  return prepare_photo(data_dir, *bytes, *type);
}

Result<fs::path> write_share_outbox_file(const fs::path& data_dir, std::string_view bytes,
                                         std::string_view extension) {
  // A random name keeps two photos prepared for the same share apart.
  fs::path file = outbox_dir(data_dir) / fmt::format("{}.{}", uuid_v4(), extension);
  RETURN_IF_ERROR(create_folders(file.parent_path()));
  RETURN_IF_ERROR(write_file(file, bytes));
  return file;
}

Result<HashedFile> hash_share_file(const fs::path& path, std::string_view content_type) {
  std::ifstream stream(path, std::ios::binary);
  Digest digest(Digest::Kind::Sha256);
  std::string block(kHashBlockBytes, '\0');
  std::uint64_t size = 0;
  while (stream) {
    stream.read(block.data(), std::ssize(block));
    const auto count = static_cast<std::size_t>(stream.gcount());
    // The last block is usually short: 2.5 MiB gives two full blocks and a half, and only the
    // bytes just read may enter the digest.
    digest.update({block.data(), count});
    size += count;
  }
  // A complete read ends at the end of the file. A file that could not be opened never gets there,
  // so it fails here too, while an empty one passes with size 0.
  if (stream.bad() || !stream.eof()) return fail(kUnreadableFile);
  return HashedFile{path, std::string(content_type), size, to_hex(digest.finish())};
}

Result<fs::path> check_share_file_path(const fs::path& data_dir, std::string_view path) {
  const std::optional<fs::path> prepared = canonical_within(to_path(path), outbox_dir(data_dir));
  if (prepared && is_file(*prepared)) return *prepared;
  return check_attachment_path(data_dir, path);
}

void remove_share_outbox(const fs::path& data_dir) {
  std::error_code error;
  // A missing outbox is no error. A real failure is only logged, so the caller goes on.
  fs::remove_all(outbox_dir(data_dir), error);
  if (error) kShareLog.warn("Partage : fichiers préparés non effacés", {{"error", error.message()}});
}

}  // namespace veltra
