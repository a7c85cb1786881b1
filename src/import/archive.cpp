/*
 * Makes one new folder per exam, then takes the files still present in turn: each gets a free name
 * there and is renamed to it, or copied where renaming fails or is unwanted. Without the folder no
 * file is touched and its error is the sole result, while a failing file only adds a message and
 * the rest go on.
 */
#include "import/archive.h"

#include "base/crypto.h"
#include "base/log.h"
#include "base/text.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::helpers"};
constexpr int kMaxFolderHomonyms = 100;
constexpr int kMaxFileHomonyms = 999;

std::string sanitize_name(std::string_view name) {
  std::string clean;
  // Works by character, not by byte: "Léa 2" gives "L_a_2". Slashes and dots become underscores
  // too, so the name stays one folder below the archive.
  for (const char32_t c : decode_utf8(name)) {
    clean += c < 0x80 && (is_alphanumeric(c) || c == '-') ? static_cast<char>(c) : '_';
  }
  return clean;
}

bool is_present(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

// The folder is new, so nobody else writes into it.
Result<fs::path> create_exam_folder(const fs::path& archive_dir, const std::string& name) {
  if (const auto created = create_folders(archive_dir); !created) {
    return fail("Dossier d'archive inaccessible : {}", created.error());
  }
  for (int n = 1; n <= kMaxFolderHomonyms; ++n) {
    fs::path folder = archive_dir / (n == 1 ? name : fmt::format("{}_{}", name, n));
    std::error_code error;
    if (fs::create_directory(folder, error)) return folder;
    // An existing folder gives false without an error, and a file of that name gives file_exists.
    // Both lead to the next number, from _2 to _100.
    if (error && error != std::errc::file_exists) {
      return fail("Creation du dossier d'archive impossible : {}", error.message());
    }
  }
  return fail("Creation du dossier d'archive impossible : trop d'homonymes");
}

fs::path free_destination(const fs::path& folder, const fs::path& name) {
  if (!is_present(folder / name)) return folder / name;
  for (int n = 2; n <= kMaxFileHomonyms; ++n) {
    fs::path homonym = folder / name.stem();
    (homonym += fmt::format(" ({})", n)) += name.extension();
    if (!is_present(homonym)) return homonym;
  }
  // The slash binds tighter than +=, so the name is appended to the random prefix itself, not as a
  // further path component.
  return folder / (replace_all(uuid_v4(), "-", "") + "_") += name;
}

Result<> copy_whole(const fs::path& file, const fs::path& destination) {
  std::error_code error;
  if (fs::copy_file(file, destination, error)) return {};
  std::error_code ignored;
  // The destination must have been free, as whatever a failed copy leaves there is deleted.
  fs::remove(destination, ignored);
  return fail(error.message());
}

Result<> archive_file(const fs::path& file, const fs::path& destination, Rename rename) {
  // It lists the instrument's other exams too.
  if (equals_ignoring_ascii_case(to_utf8(file.filename()), "xref.dat")) return copy_whole(file, destination);

  // An error code is true on failure. Any failure leads to the copy, not only a change of volume.
  if (!rename(file, destination)) return {};

  // The archive may be on another volume.
  RETURN_IF_ERROR(copy_whole(file, destination));
  std::error_code error;
  fs::remove(file, error);
  if (error) return fail("copie archivee mais source non supprimee ({})", error.message());
  return {};
}

}  // namespace

std::error_code system_rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return error;
}

std::vector<std::string> archive_files(std::span<const fs::path> files, const fs::path& archive_dir,
                                       std::string_view exam_name, Instant now, Rename rename) {
  const auto folder =
      create_exam_folder(archive_dir, format_local(now, "%Y%m%d-%H%M%S_") + sanitize_name(exam_name));
  if (!folder) {
    kLog.error("Archivage impossible", {{"error", folder.error()}});
    return {folder.error()};
  }

  std::vector<std::string> problems;
  for (const fs::path& file : files) {
    // A file listed twice is gone after its first move and is skipped without a message.
    if (!file.has_filename() || !is_present(file)) continue;
    if (const auto archived = archive_file(file, free_destination(*folder, file.filename()), rename);
        !archived) {
      kLog.warn("Archivage d'un fichier echoue", {{"error", archived.error()}});
      problems.push_back(fmt::format("{} : {}", to_utf8(file.filename()), archived.error()));
    }
  }
  return problems;
}

}  // namespace veltra
