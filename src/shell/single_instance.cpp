/*
 * Lets the first copy hold a lock file in the temporary folder and listen on a local socket of the
 * same name. A later copy fails to lock, connects and sends its arguments as lines of UTF-8, and
 * closing the connection marks the end of the message.
 */
#include "shell/single_instance.h"

#include <QDir>
#include <QLocalSocket>

#include "base/crypto.h"
#include "shell/qt_text.h"

namespace veltra::shell {
namespace {

constexpr int kAttempts = 50;
constexpr int kAttemptMs = 100;

QString instance_name(const Options& options) {
  std::error_code ignored;
  // Two spellings of one folder give the same name, even before the folder exists.
  const std::string folder = to_utf8(fs::weakly_canonical(options.data_dir, ignored));
  return to_qt(options.instance_key + "-" + sha256_hex(folder).substr(0, 16));
}

}  // namespace

SingleInstance::SingleInstance(const Options& options)
    : name_(instance_name(options)), lock_(QDir::temp().filePath(name_ + ".lock")) {
  lock_.setStaleLockTime(0);  // Stale only when its process is gone.
}

bool SingleInstance::claim(const QStringList& arguments) {
  // The holder of the lock may still be starting, or already ending.
  for (int attempt = 0; !lock_.tryLock(kAttemptMs) && lock_.error() == QLockFile::LockFailedError;
       ++attempt) {
    // Attempts 0 to 50 wait up to 100 ms each for the lock, about 5 s in all, besides the time
    // spent connecting.
    if (hand_over(arguments) || attempt == kAttempts) return false;
  }
  QLocalServer::removeServer(name_);  // Left by a copy that was killed.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(name_);
  return true;
}

bool SingleInstance::hand_over(const QStringList& arguments) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kAttemptMs)) return false;
  socket.write(arguments.join('\n').toUtf8().append('\n'));
  socket.waitForBytesWritten(kAttempts * kAttemptMs);
  return true;
}

void SingleInstance::on_second_instance(std::function<void(const QStringList&)> handle) {
  QObject::connect(&server_, &QLocalServer::newConnection, [this, handle = std::move(handle)] {
    QLocalSocket* socket = server_.nextPendingConnection();
    QObject::connect(socket, &QLocalSocket::disconnected, [socket, handle] {
      // Read only after the disconnection, when every piece has arrived. A copy without arguments
      // sends just a line end, which gives an empty list, and the handler still runs.
      handle(QString::fromUtf8(socket->readAll()).split('\n', Qt::SkipEmptyParts));
      socket->deleteLater();
    });
  });
}

}  // namespace veltra::shell
