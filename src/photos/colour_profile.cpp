#include "photos/colour_profile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veltra {
namespace {

using namespace std::literals;

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kTagEntrySize = 12;
// Printer profiles reach a few megabytes; a photo's is far smaller.
constexpr std::size_t kMaxProfileSize = 16 << 20;

std::uint64_t be32(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

bool is_zero(std::string_view bytes) {
  return bytes.find_first_not_of('\0') == std::string_view::npos;
}

bool is_known_class(std::string_view device_class) {
  constexpr std::string_view kClasses[] = {"scnr", "mntr", "prtr", "link", "spac", "abst", "nmcl"};
  return std::ranges::count(kClasses, device_class) > 0;
}

struct Span {
  std::uint64_t begin;
  std::uint64_t end;
};

// Tags may share their data, and each is padded to four bytes with zeros: any other byte between them
// is not part of the profile.
bool covers_all_but_padding(std::string_view profile, std::vector<Span> spans, std::uint64_t from) {
  constexpr std::uint64_t kMaxPadding = 3;
  std::ranges::sort(spans, {}, &Span::begin);
  spans.push_back({profile.size(), profile.size()});
  for (const Span& span : spans) {
    if (span.begin > from) {
      if (span.begin - from > kMaxPadding || !is_zero(profile.substr(from, span.begin - from))) return false;
    }
    from = std::max(from, span.end);
  }
  return true;
}

void zero(std::string& bytes, std::size_t at, std::size_t size) {
  bytes.replace(at, size, size, '\0');
}

// The types of tag data that describe colours by numbers alone.
bool is_colour_type(std::string_view type) {
  constexpr std::string_view kTypes[] = {"XYZ ", "curv", "para", "mft1", "mft2", "mAB ", "mBA ",
                                         "mpet", "sf32", "uf32", "ui08", "ui16", "ui32", "ui64",
                                         "chrm", "clro", "meas", "view", "sig ", "cicp"};
  return std::ranges::count(kTypes, type) > 0;
}

}  // namespace

std::string without_profile_texts(std::string profile) {
  constexpr std::size_t kTypeHeader = 8;  // The type's signature, then four reserved bytes.
  zero(profile, 24, 12);                  // When it was made.
  zero(profile, 48, 8);                   // The device's maker and model.
  zero(profile, 80, 20);                  // Who made the profile, and its digest, which no longer holds.

  const std::uint64_t count = be32(profile, kHeaderSize);
  for (std::uint64_t tag = 0; tag < count; ++tag) {
    const std::size_t entry = kHeaderSize + 4 + tag * kTagEntrySize;
    const std::uint64_t offset = be32(profile, entry + 4);
    const std::uint64_t size = be32(profile, entry + 8);
    const std::string type = profile.substr(offset, 4);
    if (size < kTypeHeader || is_colour_type(type)) continue;
    // A list of texts, or of names and values, says how long its records are even when it has none.
    const char record_size = type == "mluc" ? 12 : type == "dict" ? 16 : 0;
    zero(profile, offset + kTypeHeader, size - kTypeHeader);
    if (record_size != 0 && size >= kTypeHeader + 8) profile[offset + kTypeHeader + 7] = record_size;
  }
  return profile;
}

bool is_colour_profile(std::string_view profile) {
  constexpr std::uint64_t kMinVersion = 2;
  constexpr std::uint64_t kMaxVersion = 5;
  if (profile.size() < kHeaderSize + 4 || profile.size() > kMaxProfileSize) return false;
  if (be32(profile, 0) != profile.size() || profile.substr(36, 4) != "acsp"sv) return false;
  const auto version = static_cast<std::uint8_t>(profile[8]);
  if (version < kMinVersion || version > kMaxVersion || !is_known_class(profile.substr(12, 4))) return false;
  if (!is_zero(profile.substr(100, kHeaderSize - 100))) return false;  // Reserved, and free for any text.

  const std::uint64_t count = be32(profile, kHeaderSize);
  if (count > (profile.size() - kHeaderSize - 4) / kTagEntrySize) return false;
  const std::uint64_t data_start = kHeaderSize + 4 + count * kTagEntrySize;
  std::vector<Span> spans;
  for (std::uint64_t tag = 0; tag < count; ++tag) {
    const std::size_t entry = kHeaderSize + 4 + tag * kTagEntrySize;
    const std::uint64_t offset = be32(profile, entry + 4);
    const std::uint64_t size = be32(profile, entry + 8);
    if (offset < data_start || offset + size > profile.size()) return false;
    spans.push_back({offset, offset + size});
  }
  return covers_all_but_padding(profile, std::move(spans), data_start);
}

std::optional<std::string> inflate_profile(std::string_view compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), UINT32_MAX));

  std::string out;
  int status = Z_OK;
  char buffer[16384];
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (out.size() > kMaxProfileSize) status = Z_DATA_ERROR;
  }
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && compressed.size() <= UINT32_MAX;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

}  // namespace veltra
