#include "shell/desktop.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QUrl>

#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {

std::expected<std::string, Clipboard::Error> Desktop::read_png() {
  const QImage image = window_thread_.call([] { return QGuiApplication::clipboard()->image(); });
  if (image.isNull()) return std::unexpected(Error::NoImage);
  QBuffer png;
  if (!image.save(&png, "PNG")) return std::unexpected(Error::NotEncoded);
  return png.data().toStdString();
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
    if (!card.flags().testFlag(QNetworkInterface::IsUp)) continue;
    for (const QNetworkAddressEntry& entry : card.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      found.push_back({card.humanReadableName().toStdString(), entry.ip().toString().toStdString()});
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

}  // namespace veltra::shell
