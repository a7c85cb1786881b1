#include "shell/desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QProcess>
#include <QUdpSocket>
#include <QUrl>

#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {

std::optional<RgbaImage> Desktop::read_image() {
  const QImage image = window_thread_.call([] { return QGuiApplication::clipboard()->image(); });
  if (image.isNull()) return std::nullopt;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  RgbaImage read{static_cast<std::size_t>(rgba.width()), static_cast<std::size_t>(rgba.height()), {}};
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
  if (!window_thread_.call([url] { return QDesktopServices::openUrl(url); }))
    return fail("aucune application");
  return {};
}

Result<> Desktop::reveal(const fs::path& file) {
  std::error_code error;
  const fs::path absolute = fs::canonical(file, error);
  if (error) return fail(error.message());
  if (!window_thread_.call([absolute] { return show_in_file_browser(absolute); })) {
    return fail("aucun explorateur de fichiers");
  }
  return {};
}

std::vector<NetworkAddress> Desktop::addresses() {
  std::vector<NetworkAddress> found;
  for (const QNetworkInterface& card : QNetworkInterface::allInterfaces()) {
    // An adapter without a cable is up, and may keep its address, but is not running.
    if (!card.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning)) continue;
    for (const QNetworkAddressEntry& entry : card.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      found.push_back({card.humanReadableName().toStdString(), entry.ip().toString().toStdString(),
                       card.flags().testFlag(QNetworkInterface::IsPointToPoint)});
    }
  }
  return found;
}

std::optional<std::string> Desktop::route_to(const std::string& remote_ipv4) {
  return window_thread_.call([remote = QHostAddress(to_qt(remote_ipv4))]() -> std::optional<std::string> {
    QUdpSocket socket;  // Connecting one only picks the route.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(remote, 80);
    if (socket.state() != QAbstractSocket::ConnectedState) return std::nullopt;
    return socket.localAddress().toString().toStdString();
  });
}

Result<> Desktop::install(const fs::path& package) {
  ASSIGN_OR_RETURN(const Installation how, install_package(package, to_path(program_.toStdString())));
  installer_restarts_ = how == Installation::Running;
  return {};
}

void Desktop::restart(const QStringList& arguments) const {
  if (!installer_restarts_) QProcess::startDetached(program_, arguments);
}

}  // namespace veltra::shell
