#include "shell/window.h"

#include <QScreen>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWindow>
#include <functional>
#include <iostream>

#include "base/json.h"
#include "config/data_folder.h"
#include "shell/file_chooser.h"
#include "shell/printing.h"
#include "shell/qt_text.h"
#include "shell/schemes.h"
#include "shell/view.h"

namespace veltra::shell {
namespace {

bool is_web_url(const QUrl& url) {
  static const QStringList kSchemes = {"https", "http", "wss", "ws", "data", "blob"};
  return kSchemes.contains(url.scheme());
}

// Keeps a site off the program's own schemes: its pages and the wearers' attachments.
class WebOnly final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    info.block(!is_web_url(info.requestUrl()));
  }
};

// A web site that the pages open in a window of the program's own, when the system has no browser for it.
// It has no bridge, and reaches web addresses only.
class SitePage final : public QWebEnginePage {
 public:
  explicit SitePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    setUrlRequestInterceptor(new WebOnly(this));
  }

 private:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return is_web_url(url); }
};

class OwnOriginPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 private:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return is_page_url(url); }

  // What the pages ask of `window.open`. The window owns its page and goes when it is closed, or with
  // the main window, before the profile that both pages use.
  QWebEnginePage* createWindow(WebWindowType) override {
    constexpr QSize kSize{1180, 820};
    auto* window = new QWebEngineView(QWebEngineView::forPage(this));
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* site = new SitePage(profile(), window);
    QObject::connect(site, &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    window->setPage(site);
    window->resize(kSize);
    window->show();
    return site;
  }

  QStringList chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList& accepted) override {
    QWidget* view = QWebEngineView::forPage(this);
    if (view == nullptr) return {};
    return choose_files(*view, mode == FileSelectOpenMultiple, accepted);
  }

  // Not for the journal: what a page writes to its console may name a wearer.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                const QString&) override {
    std::cerr << "page: " << message.toStdString() << std::endl;
  }
};

// Owned by the window that it watches.
class OnFirstExposure final : public QObject {
 public:
  OnFirstExposure(QWindow& window, std::function<void()> react)
      : QObject(&window), window_(window), react_(std::move(react)) {
    window.installEventFilter(this);
  }

 private:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_.isExposed()) {
      window_.removeEventFilter(this);
      QTimer::singleShot(0, this, react_);
    }
    return false;
  }

  QWindow& window_;
  std::function<void()> react_;
};

}  // namespace

Window::Window(const Options& options, Bridge& bridge)
    : options_(options), profile_(to_qt(options.instance_key)) {
  profile_.setPersistentStoragePath(path_to_qt(options.data_dir / "webview"));
  profile_.setHttpCacheType(QWebEngineProfile::NoCache);
  profile_.setCachePath(path_to_qt(options.data_dir / "webview"));
  profile_.setHttpUserAgent(profile_.httpUserAgent() + to_qt(options.user_agent_suffix));
  serve_schemes(profile_, attachments_dir(options.data_dir));

  page_ = std::make_unique<OwnOriginPage>(&profile_);
  page_->settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  page_->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
  page_->setBackgroundColor(QColor("#f3f6f9"));
  bridge.attach(*page_);

  view_ = std::make_unique<View>(bridge);
  view_->setPage(page_.get());
  view_->setWindowTitle(to_qt(options.title));
  view_->setMinimumSize(options.minimum_size.width, options.minimum_size.height);
  view_->resize(options.size.width, options.size.height);

  QObject::connect(
      page_.get(), &QWebEnginePage::featurePermissionRequested, view_.get(),
      [this](const QUrl& origin, QWebEnginePage::Feature feature) { answer_permission(origin, feature); });
  QObject::connect(page_.get(), &QWebEnginePage::windowCloseRequested, view_.get(), &QWidget::close);
  QObject::connect(
      page_.get(), &QWebEnginePage::printRequested, view_.get(),
      [this, &bridge] {
        print_page(*view_, options_.print_to, [&bridge](const std::string& reason) {
          bridge.send("print-failed", dump_json(Json{{"reason", reason}}));
        });
      },
      Qt::QueuedConnection);
}

void Window::open() {
  page_->load(page_url(options_.page));
  view_->show();
  // The frame's size is known only once the window manager has put the window on screen.
  new OnFirstExposure(*view_->windowHandle(), [this] { fit_window_to_monitor(); });
}

void Window::fit_window_to_monitor() {
  const QScreen* screen = view_->screen();
  if (screen == nullptr) return;
  const QSize room = screen->availableSize();
  const QSize outer = view_->frameSize().expandedTo({options_.size.width, options_.size.height});
  if (room.width() < outer.width() || room.height() < outer.height()) view_->showMaximized();
}

void Window::answer_permission(const QUrl& origin, QWebEnginePage::Feature feature) {
  const bool granted =
      options_.allows_camera && feature == QWebEnginePage::MediaVideoCapture && is_page_url(origin);
  page_->setFeaturePermission(
      origin, feature,
      granted ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
}

void Window::bring_to_front() {
  view_->setWindowState(view_->windowState() & ~Qt::WindowMinimized);
  view_->show();
  view_->raise();
  view_->activateWindow();
}

}  // namespace veltra::shell
