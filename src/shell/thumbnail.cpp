/*
 * Scales a picture down until its short side is 240 pixels and encodes it anew.
 */
#include "shell/thumbnail.h"

#include <QBuffer>
#include <QImageReader>

namespace veltra::shell {

std::optional<Thumbnail> make_thumbnail(const QString& file) {
  constexpr int kShortSide = 240;
  constexpr int kJpegQuality = 88;
  QImageReader reader(file);
  const QSize size = reader.size();
  // An unreadable size is -1 by -1, so it ends here as well.
  if (std::min(size.width(), size.height()) <= kShortSide) return std::nullopt;

  // A JPEG is decoded at the small size straight away.
  reader.setScaledSize(size.scaled(kShortSide, kShortSide, Qt::KeepAspectRatioByExpanding));
  // Turning follows scaling: 4000 by 3000 becomes 320 by 240, then 240 by 320 if its metadata asks
  // for a quarter turn.
  reader.setAutoTransform(true);
  const QImage image = reader.read();

  const bool opaque = !image.hasAlphaChannel();
  QBuffer encoded;
  if (!(opaque ? image.save(&encoded, "JPEG", kJpegQuality) : image.save(&encoded, "PNG")))
    return std::nullopt;
  return Thumbnail{opaque ? "image/jpeg" : "image/png", encoded.data()};
}

}  // namespace veltra::shell
