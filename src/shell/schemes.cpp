/*
 * Answers the web engine's requests for two schemes: pages from the embedded resources, and
 * attachments from their folder. `register_schemes` declares both schemes, and `serve_schemes`
 * later installs a handler for each on the profile. A handler turns the URL into a file name,
 * where an empty name ends as "not found", then replies with the file or with a thumbnail made on
 * a pool thread.
 */
#include "shell/schemes.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

#include "photos/picture_size.h"
#include "shell/qt_text.h"
#include "shell/thumbnail.h"

namespace veltra::shell {
namespace {

constexpr char kPageScheme[] = "veltra";
constexpr char kPageHost[] = "app";
constexpr char kAssetScheme[] = "asset";

// A file can seek, which video needs.
void reply_with_file(QWebEngineUrlRequestJob& job, const QString& name) {
  // The engine reads the device after this function has returned, so the job owns it and frees it.
  auto* file = new QFile(name, &job);
  if (name.isEmpty() || !file->open(QIODevice::ReadOnly))
    return job.fail(QWebEngineUrlRequestJob::UrlNotFound);
  job.reply(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toUtf8(), file);
}

void reply_with_thumbnail(QWebEngineUrlRequestJob& job, const Thumbnail& thumbnail) {
  auto* bytes = new QBuffer(&job);
  bytes->setData(thumbnail.bytes);
  job.reply(thumbnail.media_type, bytes);
}

// Answers with the file that `locate` names, or with its thumbnail when the query is "thumbnail".
class FileServer final : public QWebEngineUrlSchemeHandler {
 public:
  using Locate = std::function<QString(const QUrl&)>;

  FileServer(QObject* parent, Locate locate)
      : QWebEngineUrlSchemeHandler(parent), locate_(std::move(locate)) {
    // Half the cores, within 1 to 4: 6 cores give 3 threads, 16 give 4, and a single core still
    // gives 1.
    shrinkers_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QString name = locate_(job->requestUrl());
    if (job->requestUrl().query() != "thumbnail") return reply_with_file(*job, name);

    shrinkers_.start([this, name, waiting = QPointer(job)] {
      // The thumbnail is made while this lambda is being built, so on the pool thread. The lambda
      // itself runs on the handler's thread, where the job lives, so that the job cannot vanish
      // between the test and the reply.
      QMetaObject::invokeMethod(this, [=, thumbnail = make_thumbnail(name)] {
        if (!waiting) return;  // The page no longer wants it.
        thumbnail ? reply_with_thumbnail(*waiting, *thumbnail) : reply_with_file(*waiting, name);
      });
    });
  }

 private:
  Locate locate_;
  // Its destructor waits for the running tasks, which use `this`, before the base object goes.
  QThreadPool shrinkers_;
};

}  // namespace

void register_schemes() {
  for (const char* name : {kPageScheme, kAssetScheme}) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, so that pages may use what browsers keep for secure contexts, such as the camera.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

void serve_schemes(QWebEngineProfile& profile, const fs::path& attachments_dir) {
  const auto locate_page = [](const QUrl& url) { return ":/pages" + url.path(); };
  const auto locate_attachment = [attachments_dir](const QUrl& url) {
    // The path comes decoded, and `mid(1)` drops the slash after the host: "/%2Fhome%2Fa.jpg"
    // reads as "//home/a.jpg" and gives "/home/a.jpg".
    const auto file = canonical_within(to_path(url.path().mid(1).toStdString()), attachments_dir);
    // Nor a picture too large to draw, which the engine or a thumbnail would decode whole.
    return file && check_picture_file(*file) ? path_to_qt(*file) : QString();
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
