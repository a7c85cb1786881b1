#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files.h"

// The files that travel with a share. What must be rewritten waits in the outbox, a folder of the data
// folder; videos and documents are sent from where they are. Failures are texts for the user.
namespace veltra {

constexpr const char* kUnreadableFile = "Fichier illisible";

struct HashedFile {
  fs::path path;
  std::string content_type;
  std::uint64_t size_bytes = 0;
  std::string sha256;
};

// A stored attachment, typed by its content. A photo loses its metadata.
Result<HashedFile> prepare_share_file(const fs::path& data_dir, std::string_view path);

Result<fs::path> write_share_outbox_file(const fs::path& data_dir, std::string_view bytes,
                                         std::string_view extension);

// Reads block by block.
Result<HashedFile> hash_share_file(const fs::path& path, std::string_view content_type);

// The canonical path of a file of the outbox or of a stored attachment: nothing else may be uploaded.
Result<fs::path> check_share_file_path(const fs::path& data_dir, std::string_view path);

void remove_share_outbox(const fs::path& data_dir);

}  // namespace veltra
