#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QUrl>

#include "config/journal.h"
#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {

void prepare_process() {
  // With an arena each, every worker would keep the room of the largest topography that it ever read.
  mallopt(M_ARENA_MAX, 2);

  // The engine refuses to start its sandbox as root. Everyone else keeps it.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Any process of the user may already read, write and delete an open file here.
std::shared_ptr<std::ostream> open_shared_for_appending(const fs::path& file) {
  return open_for_appending(file);
}

// Qt counts a target as opened once xdg-open has started, even when xdg-open then finds nothing to open
// it with. Its exit status tells; one still running has handed the target to an application that it
// waits for, and is left to it.
bool open_with_system(const QUrl& target) {
  constexpr int kPatienceMs = 1500;
  auto* opener = new QProcess(QCoreApplication::instance());
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  opener->start("xdg-open", {target.isLocalFile() ? target.toLocalFile() : target.toString()});
  if (!opener->waitForStarted(kPatienceMs)) {
    opener->deleteLater();
    return false;
  }
  if (!opener->waitForFinished(kPatienceMs)) return true;
  return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

bool show_in_file_browser(const fs::path& file) {
  constexpr int kTimeoutMs = 2000;
  const QString browser = "org.freedesktop.FileManager1";
  auto request =
      QDBusMessage::createMethodCall(browser, "/org/freedesktop/FileManager1", browser, "ShowItems");
  request << QStringList{QUrl::fromLocalFile(path_to_qt(file)).toString(QUrl::FullyEncoded)} << QString();
  const QDBusMessage answer = QDBusConnection::sessionBus().call(request, QDBus::Block, kTimeoutMs);

  // A browser that cannot select the file can still show its folder.
  return answer.type() == QDBusMessage::ReplyMessage ||
         open_with_system(QUrl::fromLocalFile(path_to_qt(file.parent_path())));
}

// The package is the new executable. It is copied beside the old one, since only there is a rename atomic.
Result<Installation> install_package(const fs::path& package, const fs::path& program) {
  const fs::path draft = fs::path(program) += ".new";
  std::error_code error;
  const fs::perms permissions = fs::status(program, error).permissions();
  if (!error) fs::copy_file(package, draft, fs::copy_options::overwrite_existing, error);
  if (!error) fs::permissions(draft, permissions, error);
  if (!error) fs::rename(draft, program, error);

  std::error_code ignored;
  fs::remove(error ? draft : package, ignored);
  if (error) return fail(error.message());
  return Installation::Done;
}

}  // namespace veltra::shell
