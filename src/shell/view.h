#pragma once

#include <QWebEngineView>

#include "host/host.h"

namespace veltra::shell {

// A web view that behaves as a program's window rather than as a browser. It tells the pages of
// dragged files ("files-dragged", "files-dropped") and of its closing ("window-closing").
class View final : public QWebEngineView {
 public:
  explicit View(EventSink& events) : events_(events) {}

 private:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // False when the drag holds no file, and is left to the page.
  bool announce_files(std::string_view name, QDropEvent& event);

  EventSink& events_;
};

}  // namespace veltra::shell
