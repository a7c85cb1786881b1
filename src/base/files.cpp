/*
 * Wraps std::filesystem and the file streams so that failures come back as values. `replace_file`
 * builds on `write_file`, and `canonical_within` resolves both paths before `is_within` compares
 * them.
 */
#include "base/files.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "base/text.h"

namespace veltra {

fs::path to_path(std::string_view utf8) {
  return {std::u8string(utf8.begin(), utf8.end())};
}

std::string to_utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return to_valid_utf8({reinterpret_cast<const char*>(text.data()), text.size()});
}

bool is_folder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

bool is_file(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

Result<> create_folders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return fail(error.message());
  return {};
}

Result<std::string> read_file(const fs::path& file, std::uintmax_t max_bytes) {
  std::error_code error;
  const auto size = std::min(fs::file_size(file, error), max_bytes);
  // Must come before the allocation: after an error the size is meaningless.
  if (error) return fail(error.message());

  std::ifstream stream(file, std::ios::binary);
  if (!stream) return fail(last_system_error());
  std::string bytes(size, '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(size));
  if (stream.bad()) return fail(last_system_error());
  // The file may have shrunk since it was measured. Reaching its end early is no error, and only
  // the bytes really read are kept.
  bytes.resize(static_cast<std::size_t>(stream.gcount()));
  return bytes;
}

Result<> write_file(const fs::path& file, std::string_view bytes) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) return fail(last_system_error());
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here. The stream is tested afterwards
  // for that reason.
  stream.close();
  if (stream) return {};

  // Taken before the removal, which may change errno.
  std::string reason = last_system_error();
  std::error_code ignored;
  fs::remove(file, ignored);
  return fail(std::move(reason));
}

Result<> replace_file(const fs::path& file, std::string_view bytes) {
  // The draft is in the same folder, so the rename need not cross file systems. If it fails, the
  // draft is removed and the former file stays.
  const fs::path draft = fs::path(file) += ".tmp";
  RETURN_IF_ERROR(write_file(draft, bytes));

  std::error_code error;
  fs::rename(draft, file, error);
  if (!error) return {};
  std::error_code ignored;
  fs::remove(draft, ignored);
  return fail(error.message());
}

bool is_within(const fs::path& path, const fs::path& folder) {
  // True when every component of `folder` is matched: /a/in holds /a/in/x and itself, but /a/inner
  // differs at its second component.
  return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

std::optional<fs::path> canonical_within(const fs::path& path, const fs::path& folder) {
  std::error_code path_error;
  std::error_code folder_error;
  // Resolving fails for a path that does not exist, so a missing file gives nothing even inside
  // the folder.
  fs::path real_path = fs::canonical(path, path_error);
  const fs::path real_folder = fs::canonical(folder, folder_error);
  if (path_error || folder_error || !is_within(real_path, real_folder)) return std::nullopt;
  return real_path;
}

std::string last_system_error() {
  // A stream can fail without setting errno; a general input/output error then stands in for a
  // message of success.
  return std::generic_category().message(errno != 0 ? errno : EIO);
}

}  // namespace veltra
