/*
 * Carries out what the pages ask of the desktop. `run` finds the command's name in a fixed table
 * and calls the matching method with the call's arguments; the method answers with JSON, with
 * nothing, or with a failure. A cancelled dialog is an ordinary answer, not a failure. Closing and
 * restarting only steer the event loop that `Shell::run` waits in, and the real work of ending is
 * done there.
 */
#include "shell/page_services.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

#include "base/version.h"
#include "shell/deep_links.h"
#include "shell/qt_text.h"
#include "shell/system.h"
#include "shell/window.h"

namespace veltra::shell {
namespace {

std::string native_path(const QString& path) {
  return QDir::toNativeSeparators(path).toStdString();
}

// [{name, extensions}] as Qt writes it: "Images (*.jpg *.png);;Tous (*)".
QString name_filters(JsonView filters) {
  QStringList entries;
  for (const JsonView filter : filters.items()) {
    QStringList patterns;
    for (const JsonView extension : filter["extensions"].items()) {
      // A lone "*" stays bare, since "*.*" would ask for a dot in the name; "jpg" becomes "*.jpg".
      patterns << (extension.text() == "*" ? "*" : "*." + to_qt(extension.text_or("")));
    }
    entries << to_qt(filter["name"].text_or("")) + " (" + patterns.join(' ') + ")";
  }
  return entries.join(";;");
}

}  // namespace

Reply PageServices::run(const Call& call) {
  static const std::map<std::string_view, Reply (PageServices::*)(JsonView)> kServices = {
      {"describe", &PageServices::describe},
      {"open_url", &PageServices::open_url},
      {"pick_files", &PageServices::pick_files},
      {"pick_folder", &PageServices::pick_folder},
      {"ready_to_close", &PageServices::ready_to_close},
      {"restart", &PageServices::restart},
      {"take_links", &PageServices::take_links},
      {"write_clipboard", &PageServices::write_clipboard},
  };
  const auto service = kServices.find(call.command);
  if (service == kServices.end()) return fail("Command {} not found", call.command);
  return (this->*service->second)(call.args);
}

Reply PageServices::describe(JsonView) {
  return Json{
      {"version", program_version()}, {"webBase", services_.web_base}, {"orderSite", services_.order_site}};
}

Reply PageServices::open_url(JsonView args) {
  // QUrl lower-cases the scheme as it parses, so "HTTPS:" passes too, while "file:" is refused. An
  // empty address is not valid and fails the same test.
  static const QStringList kSchemes = {"https", "tel", "sms", "mailto"};
  const QUrl url(to_qt(args["url"].text_or("")));
  if (!url.isValid() || !kSchemes.contains(url.scheme())) return fail("Adresse non autorisée");
  if (!open_with_system(url)) return fail("Aucune application ne peut ouvrir cette adresse");
  return {};
}

Reply PageServices::pick_files(JsonView args) {
  const QString title = to_qt(args["title"].text_or(""));
  const QString filters = name_filters(args["filters"]);
  const QStringList chosen =
      args["single"].boolean() == true
          ? QStringList(QFileDialog::getOpenFileName(window_.widget(), title, QDir::homePath(), filters))
          : QFileDialog::getOpenFileNames(window_.widget(), title, QDir::homePath(), filters);
  Json paths = Json::array();
  for (const QString& path : chosen) {
    // A cancelled choice of a single file arrives as a list with one empty string, which is
    // dropped here, so both dialogs answer [] when cancelled.
    if (!path.isEmpty()) paths.push_back(native_path(path));
  }
  return paths;
}

Reply PageServices::pick_folder(JsonView args) {
  const QString path =
      QFileDialog::getExistingDirectory(window_.widget(), to_qt(args["title"].text_or("")), QDir::homePath());
  return path.isEmpty() ? Json() : Json(native_path(path));
}

Reply PageServices::write_clipboard(JsonView args) {
  QGuiApplication::clipboard()->setText(to_qt(args["text"].text_or("")));
  return {};
}

Reply PageServices::take_links(JsonView) {
  return Json(links_.take());
}

Reply PageServices::restart(JsonView) {
  // Only noted here: `Shell::run` reads the flag once the event loop has ended, and starts the
  // program again then.
  restart_requested_ = true;
  window_.widget()->close();
  return {};
}

Reply PageServices::ready_to_close(JsonView) {
  // The view ignores its close event, so the loop goes on until this call, or the view's own
  // timer, ends it.
  QCoreApplication::exit(0);
  return {};
}

}  // namespace veltra::shell
