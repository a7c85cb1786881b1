#include "photos/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace veltra {
namespace {

constexpr std::size_t kMaxSide = 0x7FFFFFFF;    // The format's own limit for a width or a height.
constexpr int kRgba = 6;                        // The colour type.
constexpr std::size_t kMaxIdatBytes = 1 << 20;  // A chunk's length must stay below 2^31.

void append_u32(std::string& out, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) out += static_cast<char>((value >> shift) & 0xFF);
}

// Length, type, data and the CRC of type and data.
void append_chunk(std::string& out, std::string_view type, std::string_view data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
  append_u32(out, static_cast<std::uint32_t>(crc32_z(0, typed, out.size() - start)));
}

int paeth(int left, int above, int above_left) {
  const int guess = left + above - above_left;
  const int to_left = std::abs(guess - left);
  const int to_above = std::abs(guess - above);
  const int to_above_left = std::abs(guess - above_left);
  if (to_left <= to_above && to_left <= to_above_left) return left;
  return to_above <= to_above_left ? above : above_left;
}

// A row behind its filter byte, with the filter whose bytes stray least from zero, as most encoders
// choose: a photograph then shrinks about as well as the system's own encoder makes it. The filters
// 0 to 4 are the format's: none, sub, up, average and Paeth.
std::string filtered_row(std::string_view row, std::string_view above) {
  constexpr std::size_t kPixelBytes = 4;
  constexpr int kFilters = 5;
  const auto* bytes = reinterpret_cast<const unsigned char*>(row.data());
  const auto* upper = reinterpret_cast<const unsigned char*>(above.data());
  std::array<std::string, kFilters> rows;
  std::array<long, kFilters> costs{};
  for (int filter = 0; filter < kFilters; ++filter) {
    rows[filter].resize(row.size() + 1);
    rows[filter][0] = static_cast<char>(filter);
  }
  for (std::size_t at = 0; at < row.size(); ++at) {
    const int left = at >= kPixelBytes ? bytes[at - kPixelBytes] : 0;
    const int up = above.empty() ? 0 : upper[at];
    const int up_left = above.empty() || at < kPixelBytes ? 0 : upper[at - kPixelBytes];
    const std::array<int, kFilters> predicted{0, left, up, (left + up) / 2, paeth(left, up, up_left)};
    for (int filter = 0; filter < kFilters; ++filter) {
      const auto value = static_cast<std::int8_t>(bytes[at] - predicted[filter]);
      rows[filter][at + 1] = static_cast<char>(value);
      costs[filter] += std::abs(value);
    }
  }
  return std::move(rows[std::ranges::min_element(costs) - costs.begin()]);
}

class RowDeflater {
 public:
  RowDeflater() { ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
  RowDeflater(const RowDeflater&) = delete;
  ~RowDeflater() { deflateEnd(&stream_); }

  Result<std::string> compress(const RgbaImage& image) {
    if (!ok_) return fail("zlib indisponible");
    const std::size_t row_bytes = image.width * 4;
    std::string_view above;
    for (std::size_t row = 0; row < image.height; ++row) {
      const std::string_view current(image.pixels.data() + row * row_bytes, row_bytes);
      if (!feed(filtered_row(current, above), Z_NO_FLUSH)) return fail("compression impossible");
      above = current;
    }
    if (!feed({}, Z_FINISH)) return fail("compression impossible");
    return std::move(out_);
  }

 private:
  bool feed(std::string_view bytes, int flush) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = static_cast<uInt>(bytes.size());  // A row is kept below uInt's range.
    char buffer[16384];
    int status = Z_OK;
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = sizeof buffer;
      status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) return false;
      out_.append(buffer, sizeof buffer - stream_.avail_out);
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return stream_.avail_in == 0;
  }

  z_stream stream_{};
  bool ok_ = false;
  std::string out_;
};

}  // namespace

Result<std::string> encode_png(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
      image.width * 4 >= std::numeric_limits<uInt>::max()) {
    return fail("dimensions {} x {} hors format", image.width, image.height);
  }
  ASSIGN_OR_RETURN(const std::string compressed, RowDeflater().compress(image));

  std::string header;
  append_u32(header, static_cast<std::uint32_t>(image.width));
  append_u32(header, static_cast<std::uint32_t>(image.height));
  header += {8, kRgba, 0, 0, 0};  // Depth, colour type, compression, filter, interlace.

  std::string png = "\x89PNG\r\n\x1A\n";
  append_chunk(png, "IHDR", header);
  for (std::size_t start = 0; start < compressed.size(); start += kMaxIdatBytes) {
    append_chunk(png, "IDAT", std::string_view(compressed).substr(start, kMaxIdatBytes));
  }
  append_chunk(png, "IEND", "");
  return png;
}

}  // namespace veltra
