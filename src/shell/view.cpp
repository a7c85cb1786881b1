/*
 * Replaces the browser's own handling of closing, of the context menu and of dragged files.
 * Closing is put off and announced to the page, while drags that hold local files are accepted and
 * sent on as events with their paths and position. Other drags go to the base class.
 */
#include "shell/view.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QWebEngineContextMenuRequest>

#include "base/json.h"

namespace veltra::shell {

void View::closeEvent(QCloseEvent* event) {
  // The page saves what it was holding back, then answers "ready_to_close". One that hangs is not waited for.
  constexpr std::chrono::seconds kPatience{3};
  // Keeps the view and its page alive while the page saves; the event loop's exit then ends the
  // program.
  event->ignore();
  events_.send("window-closing", "null");
  QTimer::singleShot(kPatience, this, [] { QCoreApplication::exit(0); });
}

void View::contextMenuEvent(QContextMenuEvent* event) {
  const bool editable = lastContextMenuRequest()->isContentEditable();
  if (!editable && !hasSelection()) return;

  auto* menu = new QMenu(this);
  // `popup` returns at once, so the menu cannot be a local object and deletes itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (editable) menu->addAction(pageAction(QWebEnginePage::Cut));
  menu->addAction(pageAction(QWebEnginePage::Copy));
  if (editable) menu->addAction(pageAction(QWebEnginePage::Paste));
  menu->popup(event->globalPos());
}

void View::dragEnterEvent(QDragEnterEvent* event) {
  if (!announce_files("files-dragged", *event)) QWebEngineView::dragEnterEvent(event);
}

void View::dragMoveEvent(QDragMoveEvent* event) {
  if (!announce_files("files-dragged", *event)) QWebEngineView::dragMoveEvent(event);
}

void View::dragLeaveEvent(QDragLeaveEvent* event) {
  // "null" in place of the paths tells the page that the drag is over.
  events_.send("files-dragged", "null");
  QWebEngineView::dragLeaveEvent(event);
}

void View::dropEvent(QDropEvent* event) {
  if (!announce_files("files-dropped", *event)) QWebEngineView::dropEvent(event);
}

bool View::announce_files(std::string_view name, QDropEvent& event) {
  Json paths = Json::array();
  for (const QUrl& url : event.mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdString());
  }
  if (paths.empty()) return false;

  // Copy, whatever the source proposes: after a move it could delete its own files.
  event.setDropAction(Qt::CopyAction);
  event.accept();
  events_.send(name,
               dump_json(Json{{"paths", paths}, {"x", event.position().x()}, {"y", event.position().y()}}));
  return true;
}

}  // namespace veltra::shell
