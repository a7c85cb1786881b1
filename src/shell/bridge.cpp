/*
 * Carries JSON text between a page's script and the program over a QWebChannel. The page numbers
 * each call, callCore or callShell gets it answered, and `replied` brings the same id back to
 * settle the page's promise; events go out through `happened`. Both signals are emitted from tasks
 * posted to the window thread. attach and serve must come before the page loads, since calls use
 * the pointers that serve sets without checking them.
 */
#include "shell/bridge.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "commands/dispatcher.h"
#include "commands/envelope.h"
#include "shell/page_services.h"
#include "shell/qt_text.h"

namespace veltra::shell {
namespace {

// Call ids start with a mark of the page's load, so that a reloaded page ignores the former one's replies.
constexpr char kPageSide[] = R"js(
(() => {
  const load = performance.timeOrigin;
  const waiting = new Map();
  const listeners = new Set();
  let calls = 0;
  let ready = null;
  const connected = new Promise((resolve) => {
    const channel = new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
      bridge.replied.connect((id, reply) => { waiting.get(id)?.(reply); waiting.delete(id); });
      bridge.happened.connect((event) => listeners.forEach((listener) => listener(event)));
      resolve(bridge);
    });
    // The channel would throw on the receipt for a call that the former page made.
    const { handleResponse } = channel;
    channel.handleResponse = (message) => message.id in channel.execCallbacks && handleResponse(message);
  });
  // Runs before the calls that waited for the channel, which keep their order.
  connected.then((bridge) => { ready = bridge; });
  // Once the channel is open, a call leaves at once: a keystroke's search does not wait for the page to
  // be drawn again.
  const through = (method) => (envelope) => new Promise((resolve) => {
    const send = (bridge) => {
      const id = `${load}/${++calls}`;
      waiting.set(id, resolve);
      bridge[method](id, envelope);
    };
    if (ready) send(ready);
    else connected.then(send);
  });
  window.veltra = {
    callCore: through("callCore"),
    callShell: through("callShell"),
    subscribe(listener) { listeners.add(listener); return () => listeners.delete(listener); },
  };
})();
)js";

}  // namespace

// The channel is a child of the page and is deleted with it. The name "bridge" must match the one
// that the page's script takes from `objects`.
void Bridge::attach(QWebEnginePage& page) {
  auto* channel = new QWebChannel(&page);
  channel->setPropertyUpdateInterval(-1);  // Its timer would wake an idle program twenty times a second.
  channel->registerObject("bridge", this);
  page.setWebChannel(channel);

  QFile client(":/qtwebchannel/qwebchannel.js");
  client.open(QIODevice::ReadOnly);
  QWebEngineScript script;
  // Qt's client goes first in the same source, because the page's side uses its QWebChannel class
  // at once.
  script.setSourceCode(QString::fromUtf8(client.readAll()) + kPageSide);
  // Runs before the page's own scripts, so that they find window.veltra already there.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // An isolated world would hide window.veltra from the page's scripts.
  script.setWorldId(QWebEngineScript::MainWorld);
  page.scripts().insert(script);
}

void Bridge::serve(Dispatcher& dispatcher, PageServices& page_services) {
  dispatcher_ = &dispatcher;
  page_services_ = &page_services;
}

// The text is built before posting, so the task owns it and does not hold the `name` view, which
// may be gone when it runs.
void Bridge::send(std::string_view name, std::string payload_json) {
  window_thread_.post([this, event = to_qt(event_line(name, payload_json))] { Q_EMIT happened(event); });
}

// The reply becomes text inside the callback, so the posted task keeps no reference to it.
void Bridge::callCore(const QString& id, const QString& envelope) {
  dispatcher_->dispatch_command(envelope.toStdString(), [this, id](const Reply& reply) {
    window_thread_.post([this, id, line = to_qt(reply_line(reply))] { Q_EMIT replied(id, line); });
  });
}

void Bridge::callShell(const QString& id, const QString& envelope) {
  // Queued: a dialog runs its own event loop, which must not start inside the engine's call.
  window_thread_.post([this, id, call = parse_call(envelope.toStdString())] {
    // An envelope that does not parse is answered with its error, or the page's promise would stay
    // pending.
    Q_EMIT replied(id, to_qt(reply_line(call ? page_services_->run(*call) : fail(call.error()))));
  });
}

}  // namespace veltra::shell
