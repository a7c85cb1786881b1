#include <QDir>
#include <QProcess>

#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {

void prepare_web_engine() {}

bool show_in_file_browser(const fs::path& file) {
  return QProcess::startDetached("explorer.exe", {"/select,", QDir::toNativeSeparators(path_to_qt(file))});
}

}  // namespace veltra::shell
