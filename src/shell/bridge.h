#pragma once

#include <QObject>
#include <QString>

#include "host/host.h"
#include "shell/window_thread.h"

class QWebEnginePage;

namespace veltra {
class Dispatcher;
}

namespace veltra::shell {

class PageServices;

// The one channel between the pages and the program. The pages see it as `window.veltra`; calls, replies
// and events cross it as JSON text (commands/envelope.h).
class Bridge final : public QObject, public EventSink {
  Q_OBJECT

 public:
  explicit Bridge(WindowThread& window_thread) : window_thread_(window_thread) {}

  void attach(QWebEnginePage& page);

  // Before the page loads. Both must live for as long as the page does.
  void serve(Dispatcher& dispatcher, PageServices& page_services);

  void send(std::string_view name, std::string payload_json) override;

  Q_INVOKABLE void callCore(const QString& id, const QString& envelope);
  Q_INVOKABLE void callShell(const QString& id, const QString& envelope);

 Q_SIGNALS:
  void replied(const QString& id, const QString& reply);
  void happened(const QString& event);

 private:
  WindowThread& window_thread_;
  Dispatcher* dispatcher_ = nullptr;
  PageServices* page_services_ = nullptr;
};

}  // namespace veltra::shell
