#include "photos/file_types.h"

#include <algorithm>
#include <fstream>

#include "base/text.h"

namespace veltra {
namespace {

constexpr std::pair<std::string_view, std::string_view> kMediaTypes[] = {
    {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},        {"png", "image/png"},
    {"gif", "image/gif"},       {"bmp", "image/bmp"},          {"webp", "image/webp"},
    {"pdf", "application/pdf"}, {"doc", "application/msword"}, {"docx", "application/msword"},
    {"txt", "text/plain"},
};

std::string read_head(const fs::path& file, std::size_t length) {
  std::string head(length, '\0');
  std::ifstream stream(file, std::ios::binary);
  stream.read(head.data(), static_cast<std::streamsize>(length));
  head.resize(static_cast<std::size_t>(stream.gcount()));
  return head;
}

}  // namespace

std::optional<FileType> sniff_file_type(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return FileType{FileKind::Jpeg, "image/jpeg", "jpg"};
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return FileType{FileKind::Png, "image/png", "png"};
  if (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") {
    return FileType{FileKind::WebP, "image/webp", "webp"};
  }
  if (bytes.starts_with("%PDF-")) return FileType{FileKind::Pdf, "application/pdf", "pdf"};
  return std::nullopt;
}

std::optional<std::string_view> sniff_video_type(const fs::path& file) {
  const std::string head = read_head(file, 128);
  // A photo's first bytes may spell a video's box ("ftyp" as a JPEG segment's length, "free" as a WebP's
  // size): it stays a photo, to be cleaned before it leaves.
  if (head.size() < 12 || sniff_file_type(head)) return std::nullopt;

  if (head.starts_with("\x1A\x45\xDF\xA3")) {  // EBML, which other containers use too.
    if (head.contains("webm")) return "video/webm";
    return std::nullopt;
  }
  const std::string first_box = head.substr(4, 4);
  if (first_box == "ftyp") {
    // The same box begins a still picture of the HEIF family (a phone's HEIC, an AVIF): a photo, which would
    // leave with its place and time if it were sent on as a video.
    constexpr std::string_view kPictureBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                                   "hevx", "mif1", "msf1", "avif", "avis"};
    const std::string brand = head.substr(8, 4);
    if (std::ranges::find(kPictureBrands, brand) != std::end(kPictureBrands)) return std::nullopt;
    return brand == "qt  " ? "video/quicktime" : "video/mp4";
  }
  if (first_box == "moov" || first_box == "mdat" || first_box == "wide" || first_box == "free") {
    return "video/quicktime";
  }
  return std::nullopt;
}

std::string file_extension_lower(const fs::path& file) {
  constexpr std::size_t kMaxLength = 10;
  // Checked before it is lowered: some letters beyond ASCII, such as the Kelvin sign, lower to ASCII ones.
  std::string extension(after_last(to_utf8(file.extension()), '.'));
  const auto is_plain = [](char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (extension.size() > kMaxLength || !std::ranges::all_of(extension, is_plain)) return "";
  return to_lower(extension);
}

bool is_video_extension(std::string_view extension) {
  return extension == "mp4" || extension == "m4v" || extension == "mov" || extension == "webm";
}

std::string_view media_type_of_extension(std::string_view extension) {
  for (const auto& [known, media_type] : kMediaTypes) {
    if (known == extension) return media_type;
  }
  return "application/octet-stream";
}

}  // namespace veltra
