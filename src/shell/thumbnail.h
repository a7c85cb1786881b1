#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace veltra::shell {

struct Thumbnail {
  QByteArray media_type;
  QByteArray bytes;
};

// A small upright copy of a picture, so that a page full of photos need not decode each one whole.
// Nothing when the picture is small already or cannot be read here. Any thread.
std::optional<Thumbnail> make_thumbnail(const QString& file);

}  // namespace veltra::shell
