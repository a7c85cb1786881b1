/*
 * Encodes a text as a QR code and draws it as an SVG whose view box counts modules, so each dark
 * module is a unit square in one path. A text too long for the largest version comes back as a
 * failure, not an exception.
 */
#include "phone/qr_code.h"

#include <qrcodegen.hpp>

namespace veltra {
namespace {

using qrcodegen::QrCode;

constexpr int kQuietModules = 4;
constexpr int kTargetPixels = 240;

QrCode encode(std::string_view text) {
  const auto bytes = qrcodegen::QrSegment::makeBytes({text.begin(), text.end()});
  return QrCode::encodeSegments({bytes}, QrCode::Ecc::MEDIUM, QrCode::MIN_VERSION, QrCode::MAX_VERSION,
                                /*mask=*/-1, /*boostEcl=*/false);
}

std::string draw(const QrCode& code) {
  std::string dark;
  for (int y = 0; y < code.getSize(); ++y) {
    for (int x = 0; x < code.getSize(); ++x) {
      if (code.getModule(x, y)) dark += fmt::format("M{} {}h1v1h-1z", x + kQuietModules, y + kQuietModules);
    }
  }
  const int modules = code.getSize() + 2 * kQuietModules;
  // Rounded up, so that the width never falls under the target: 45 modules and their margins make
  // 53, at 5 pixels each, 265 in all.
  const int module_pixels = (kTargetPixels + modules - 1) / modules;
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {1} {1}" )"
      R"(shape-rendering="crispEdges"><rect width="{1}" height="{1}" fill="#ffffff"/>)"
      R"(<path fill="#002a54" d="{2}"/></svg>)",
      modules * module_pixels, modules, dark);
}

}  // namespace

Result<std::string> qr_code_svg(std::string_view text) {
  try {
    return draw(encode(text));
  } catch (const qrcodegen::data_too_long& error) {
    return fail("QR code impossible : {}", error.what());
  }
}

}  // namespace veltra
