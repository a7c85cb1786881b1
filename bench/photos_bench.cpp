/*
 * Times the pasting of a large screen capture, from the command to the id of the stored picture.
 * The image is drawn once and put on the host's clipboard before the clock starts.
 */
#include "figures.h"
#include "harness/workstation.h"

namespace {

// Like a capture of a screen: flat panels, lines of small marks for text, and a photograph's noise in
// one corner.
veltra::RgbaImage screen_capture(std::size_t width, std::size_t height) {
  veltra::RgbaImage image{width, height, std::string(width * height * 4, '\0')};
  std::uint32_t noise = 1;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      char* pixel = &image.pixels[(y * width + x) * 4];
      const bool panel = x > width / 5;
      const bool text = panel && y % 24 < 12 && (x * 7 + y * 3) % 11 < 4 && x % 400 < 300;
      const std::uint8_t shade = text ? 40 : panel ? 246 : 30;
      // Advances on every pixel from a fixed start, so the picture is the same in each run.
      noise = noise * 1664525 + 1013904223;
      const bool photo = x > width * 3 / 4 && y > height * 2 / 3;
      for (int channel = 0; channel < 3; ++channel) {
        // The top four bits add 0 to 15 to a gradient, which keeps the corner from being flat. The
        // sum can reach 270, and the cast keeps its low byte.
        pixel[channel] = static_cast<char>(photo ? (x + y * channel) / 3 % 256 + (noise >> 28) : shade);
      }
      pixel[3] = '\xFF';
    }
  }
  return image;
}

}  // namespace

int main() {
  using namespace veltra;
  Workstation workstation;
  workstation.host.clipboard_image = screen_capture(2560, 1440);
  const Json paste{{"fileId", "f"}, {"side", "OD"}, {"label", nullptr}, {"followupId", nullptr}};
  bench::report(
      "paste a capture of a 2560 by 1440 screen",
      bench::median_ms(7, [&] { return workstation.call("paste_clipboard_image", paste).at("id"); }), 1000);
}
