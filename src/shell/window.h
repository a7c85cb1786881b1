#pragma once

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <memory>

#include "shell/bridge.h"
#include "shell/options.h"

namespace veltra::shell {

// The one window: a web view that shows the embedded pages and never leaves them.
class Window {
 public:
  Window(const Options& options, Bridge& bridge);

  void open();
  void bring_to_front();

  QWidget* widget() { return view_.get(); }

 private:
  void fit_window_to_monitor();
  void answer_permission(const QUrl& origin, QWebEnginePage::Feature feature);

  const Options& options_;
  QWebEngineProfile profile_;
  std::unique_ptr<QWebEnginePage> page_;
  std::unique_ptr<QWebEngineView> view_;
};

}  // namespace veltra::shell
