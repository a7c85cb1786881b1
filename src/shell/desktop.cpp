/*
 * Serves the clipboard, file opening, network and installer requests through Qt and the system.
 * Steps that need the window thread go through window_thread_.call, which hands back their result
 * to the caller. install and restart are tied by installer_restarts_, which decides at the end who
 * starts the program again.
 */
#include "shell/desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QUrl>

#include "shell/machine_network.h"
#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {

std::optional<RgbaImage> Desktop::read_image() {
  // Only the fetch needs the window thread; the conversion and the copy run on the caller's.
  const QImage image = window_thread_.call([] { return QGuiApplication::clipboard()->image(); });
  if (image.isNull()) return std::nullopt;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  RgbaImage read{static_cast<std::size_t>(rgba.width()), static_cast<std::size_t>(rgba.height()), {}};
  // Four bytes a pixel: an image 10 wide and 2 high gives rows of 40 bytes and 80 in all.
  const std::size_t row_bytes = read.width * 4;
  read.pixels.reserve(row_bytes * read.height);
  for (int row = 0; row < rgba.height(); ++row) {  // A row may be padded beyond its pixels.
    read.pixels.append(reinterpret_cast<const char*>(rgba.constScanLine(row)), row_bytes);
  }
  return read;
}

Result<> Desktop::open_file(const fs::path& file) {
  const QUrl url = QUrl::fromLocalFile(path_to_qt(file));
  if (!is_file(file)) return fail("fichier introuvable");
  if (!window_thread_.call([url] { return open_with_system(url); })) return fail("aucune application");
  return {};
}

Result<> Desktop::reveal(const fs::path& file) {
  std::error_code error;
  // Resolves links and fails when the file does not exist, so no separate check is needed.
  const fs::path absolute = fs::canonical(file, error);
  if (error) return fail(error.message());
  if (!window_thread_.call([absolute] { return show_in_file_browser(absolute); })) {
    return fail("aucun explorateur de fichiers");
  }
  return {};
}

std::vector<NetworkAddress> Desktop::addresses() {
  return MachineNetwork().addresses();
}

std::optional<std::string> Desktop::route_to(const std::string& remote_ipv4) {
  // Capturing by reference holds because the call returns only with the lambda's result.
  return window_thread_.call([&] { return MachineNetwork().route_to(remote_ipv4); });
}

Result<> Desktop::install(const fs::path& package) {
  ASSIGN_OR_RETURN(const Installation how, install_package(package, to_path(program_.toStdString())));
  // Reached only when install_package succeeds; a failure returns above and leaves the flag as it
  // was.
  installer_restarts_ = how == Installation::Running;
  return {};
}

void Desktop::restart(const QStringList& arguments) const {
  if (!installer_restarts_) QProcess::startDetached(program_, arguments);
}

}  // namespace veltra::shell
