#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"

// What a file is: by its first bytes where that matters, else by its name.
namespace veltra {

enum class FileKind { Jpeg, Png, WebP, Pdf };

struct FileType {
  FileKind kind;
  std::string_view media_type;
  std::string_view extension;  // Without its point.
};

// By the signature that the bytes begin with.
std::optional<FileType> sniff_file_type(std::string_view bytes);

// "video/mp4", "video/quicktime" or "video/webm", by the file's first bytes; nothing for a photo or a PDF.
std::optional<std::string_view> sniff_video_type(const fs::path& file);

// Without its point. Empty unless it is 1 to 10 ASCII letters or digits, so that it is safe in a path.
std::string file_extension_lower(const fs::path& file);

bool is_video_extension(std::string_view extension);

// "application/octet-stream" for all that is not a known picture or document.
std::string_view media_type_of_extension(std::string_view extension);

}  // namespace veltra
