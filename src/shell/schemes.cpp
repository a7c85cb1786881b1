#include "shell/schemes.h"

#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

#include "shell/qt_text.h"

namespace veltra::shell {
namespace {

constexpr char kPageScheme[] = "veltra";
constexpr char kPageHost[] = "app";
constexpr char kAssetScheme[] = "asset";

// Answers with the file that `locate` names. A file can seek, which video needs.
class FileServer final : public QWebEngineUrlSchemeHandler {
 public:
  using Locate = std::function<QString(const QUrl&)>;

  FileServer(QObject* parent, Locate locate)
      : QWebEngineUrlSchemeHandler(parent), locate_(std::move(locate)) {}

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QString name = locate_(job->requestUrl());
    auto* file = new QFile(name, job);
    if (name.isEmpty() || !file->open(QIODevice::ReadOnly))
      return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    job->reply(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toUtf8(), file);
  }

 private:
  Locate locate_;
};

}  // namespace

void register_schemes() {
  for (const char* name : {kPageScheme, kAssetScheme}) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

void serve_schemes(QWebEngineProfile& profile, const fs::path& attachments_dir) {
  const auto locate_page = [](const QUrl& url) { return ":/pages" + url.path(); };
  const auto locate_attachment = [attachments_dir](const QUrl& url) {
    const auto file = canonical_within(to_path(url.path().mid(1).toStdString()), attachments_dir);
    return file ? path_to_qt(*file) : QString();
  };
  profile.installUrlSchemeHandler(kPageScheme, new FileServer(&profile, locate_page));
  profile.installUrlSchemeHandler(kAssetScheme, new FileServer(&profile, locate_attachment));
}

QUrl page_url(const std::string& page) {
  return {to_qt(fmt::format("{}://{}/{}", kPageScheme, kPageHost, page))};
}

bool is_page_url(const QUrl& url) {
  return url.scheme() == kPageScheme && url.host() == kPageHost;
}

}  // namespace veltra::shell
