#include "shell/machine_network.h"

#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QUdpSocket>

namespace veltra::shell {

std::vector<NetworkAddress> MachineNetwork::addresses() {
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

std::optional<std::string> MachineNetwork::route_to(const std::string& remote_ipv4) {
  QUdpSocket socket;  // Connecting one only picks the route.
  socket.setProxy(QNetworkProxy::NoProxy);
  socket.connectToHost(QHostAddress(QString::fromStdString(remote_ipv4)), 80);
  if (socket.state() != QAbstractSocket::ConnectedState) return std::nullopt;
  return socket.localAddress().toString().toStdString();
}

}  // namespace veltra::shell
