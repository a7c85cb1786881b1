#include <QDir>
#include <QProcess>

#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {

void prepare_process() {}

bool show_in_file_browser(const fs::path& file) {
  return QProcess::startDetached("explorer.exe", {"/select,", QDir::toNativeSeparators(path_to_qt(file))});
}

// Passive: the installer shows its progress and asks nothing.
Result<Installation> install_package(const fs::path& package, const fs::path&) {
  const QString file = QDir::toNativeSeparators(path_to_qt(package));
  const bool started = package.extension() == ".msi"
                           ? QProcess::startDetached("msiexec.exe", {"/i", file, "/passive"})
                           : QProcess::startDetached(file, {"/passive"});
  if (!started) return fail("l'installateur n'a pas démarré");
  return Installation::Running;
}

}  // namespace veltra::shell
