/*
 * Brings Qt up, holds the desktop's parts and runs the window's event loop. Building a Shell
 * starts the application before the parts that follow it; `run` then claims the single instance,
 * opens the window and blocks until the loop ends. The way down has a fixed order: the window and
 * its helpers, the window thread, the application, and last a restart if the pages asked for one.
 */
#include "shell/shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdlib>
#include <thread>

#include "base/log.h"
#include "config/journal.h"
#include "shell/bridge.h"
#include "shell/deep_links.h"
#include "shell/desktop.h"
#include "shell/keychain.h"
#include "shell/missing_french.h"
#include "shell/page_services.h"
#include "shell/qt_text.h"
#include "shell/schemes.h"
#include "shell/single_instance.h"
#include "shell/system.h"
#include "shell/window.h"

// The macro must stand outside any namespace.
static void load_embedded_pages() {
  Q_INIT_RESOURCE(pages);
}

namespace veltra::shell {
namespace {

void log_qt_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Qt aborts the process once the handler of a fatal message returns, so this ends it first, with
  // an exit code and without running destructors.
  if (type == QtFatalMsg) {
    std::_Exit(stop_start_up("L'application ne peut pas s'executer : " + message.toStdString()));
  }
  const LogLevel level = type == QtCriticalMsg  ? LogLevel::Error
                         : type == QtWarningMsg ? LogLevel::Warn
                                                : LogLevel::Debug;
  Logger{"qt"}.write(level, message.toStdString());
}

void speak_french(QApplication& application) {
  QApplication::installTranslator(new MissingFrench(&application));
  for (const char* catalogue : {"qtbase_fr", "qtwebengine_fr"}) {
    auto* translator = new QTranslator(&application);
    if (translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QApplication::installTranslator(translator);
    }
  }
}

std::unique_ptr<QApplication> start_qt(int& argc, char** argv, const Options& options) {
  // These steps come before the application object: Qt WebEngine needs its schemes and the shared
  // OpenGL contexts settled by then, and the handler must be in place to log a start that fails.
  qInstallMessageHandler(log_qt_message);
  prepare_process();
  register_schemes();
  load_embedded_pages();
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication::setApplicationName(to_qt(options.title));

  auto application = std::make_unique<QApplication>(argc, argv);
  QApplication::setWindowIcon(QIcon(":/pages/icon.png"));
  speak_french(*application);
  return application;
}

std::optional<fs::path> desktop_folder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return folder.isEmpty() ? std::nullopt : std::optional(to_path(folder.toStdString()));
}

}  // namespace

// Members are built in the order of declaration, and that order matters: `start_qt` reads the
// `options` member, and the last three take `window_thread`. `run` empties `application` early,
// while the others stay until the Shell is destroyed.
struct Shell::Parts {
  Parts(int& argc, char** argv, Options chosen)
      : options(std::move(chosen)), application(start_qt(argc, argv, options)) {}

  Options options;
  std::unique_ptr<QApplication> application;
  WindowThread window_thread;
  Keychain keychain{window_thread, options.credential_service};
  Desktop desktop{window_thread};
  Bridge bridge{window_thread};
};

// QApplication keeps referring to `argc` and `argv`, so both must outlive it.
Shell::Shell(int& argc, char** argv, Options options)
    : parts_(std::make_unique<Parts>(argc, argv, std::move(options))) {}

Shell::~Shell() = default;

Host Shell::host() {
  Desktop& desktop = parts_->desktop;
  return {parts_->keychain, desktop, desktop, parts_->bridge, desktop, desktop_folder(), &desktop};
}

// `work` must not throw, since an exception that leaves a std::thread ends the process.
void Shell::run_aside(const std::function<void()>& work) {
  QEventLoop loop;
  std::thread worker([&] {
    work();
    // Queued, because `work` may finish before `exec` begins: a direct `quit` would then be lost
    // and the loop would never end.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // Joining straight away would block this thread, and `work` would wait forever for an answer
  // from it.
  loop.exec();
  worker.join();
}

void Shell::run(Dispatcher& dispatcher, const Services& services) {
  // Taken now, without the program's own name, because the application is gone when the restart
  // needs them.
  const QStringList arguments = QApplication::arguments().mid(1);
  bool restart = false;

  // The block's end releases the lock, so a restarted copy can claim it. Being declared first,
  // `instance` goes last, after the window.
  if (SingleInstance instance(parts_->options); instance.claim(arguments)) {
    Window window(parts_->options, parts_->bridge);
    DeepLinks links(parts_->options.link_prefix, parts_->bridge);
    links.receive(arguments);
    PageServices page_services(window, links, services);
    parts_->bridge.serve(dispatcher, page_services);
    instance.on_second_instance([&](const QStringList& handed_over) {
      links.receive(handed_over);
      window.bring_to_front();
    });
    window.open();
    QApplication::exec();
    restart = page_services.restart_requested();
  }

  parts_->window_thread.close();
  parts_->application.reset();  // The web engine writes its local storage as it ends.
  if (restart) parts_->desktop.restart(arguments);
}

}  // namespace veltra::shell
