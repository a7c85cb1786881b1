#include "update/updater.h"

#include <fstream>

#include "base/crypto.h"
#include "base/log.h"
#include "base/version.h"
#include "update/minisign.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::update"};

constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;

// Tells the pages how a download goes, in steps large enough not to flood them.
class DownloadEvents {
 public:
  explicit DownloadEvents(EventSink& events) : events_(events) {}

  void received(std::size_t bytes, std::optional<std::uint64_t> content_length) {
    if (!std::exchange(started_, true))
      send({{"event", "Started"}, {"contentLength", or_null(content_length)}});
    untold_ += bytes;
    if (untold_ >= content_length.value_or(kUsualSize) / 200) tell_progress();
  }

  void finish() {
    if (untold_ > 0) tell_progress();
    send({{"event", "Finished"}});
  }

 private:
  static constexpr std::uint64_t kUsualSize = 100'000'000;

  void tell_progress() { send({{"event", "Progress"}, {"chunkLength", std::exchange(untold_, 0)}}); }
  void send(const Json& event) { events_.send("update-download", dump_json(event)); }

  EventSink& events_;
  bool started_ = false;
  std::uint64_t untold_ = 0;
};

Result<std::string> body_of(HttpResult answer) {
  if (!answer) return fail("Serveur de mise à jour injoignable ({})", answer.error().description);
  if (!answer->ok()) return fail("Serveur de mise à jour indisponible ({})", answer->status);
  return std::move(answer->body);
}

// Takes a body of at most `limit` bytes, and no more than the server announced: one announced larger is
// refused at its first piece.
class BoundedBody {
 public:
  explicit BoundedBody(std::uint64_t limit) : limit_(limit) {}

  // For HttpRequest::sink: false past the limit.
  bool accepts(std::string_view piece, std::optional<std::uint64_t> content_length) {
    received_ += piece.size();
    too_large_ = content_length.value_or(0) > limit_ || received_ > content_length.value_or(limit_);
    return !too_large_;
  }

  bool too_large() const { return too_large_; }

 private:
  const std::uint64_t limit_;
  std::uint64_t received_ = 0;
  bool too_large_ = false;
};

// "https://host:port" of an address.
std::string_view origin_of(std::string_view url) {
  const std::size_t host = url.find("://");
  if (host == url.npos) return url;
  return url.substr(0, url.find('/', host + 3));
}

// A package travels over https, as everything the program fetches, or comes from the update host itself
// (which is https but in a test of the program).
bool is_trusted_package_address(std::string_view url, std::string_view update_base) {
  if (url.starts_with("https://")) return true;
  const std::string_view host = origin_of(update_base);
  return url.starts_with(host) && url.size() > host.size() && url[host.size()] == '/';
}

// Of the name that the address gives, only the kind of installer is kept.
fs::path package_name(std::string_view url) {
  return url.substr(0, url.find('?')).ends_with(".msi") ? "package.msi" : "package.exe";
}

}  // namespace

Result<std::optional<Release>> Updater::check() {
  const Services& services = state_.services;
  if (services.update_base.empty() || services.update_public_key.empty()) return std::nullopt;

  const std::lock_guard lock(mutex_);
  discard_download();  // Left by an installer, or by a run that ended while downloading.
  std::string manifest;
  BoundedBody bound(kMaxManifestBytes);
  HttpRequest request{.url = services.update_base + "/orvane-veltra/latest.json", .timeout = 30s};
  request.sink = [&](std::string_view piece, std::optional<std::uint64_t> content_length) {
    if (!bound.accepts(piece, content_length)) return false;
    manifest += piece;
    return true;
  };
  const HttpResult answer = state_.http.send(request);
  if (bound.too_large()) return fail("Manifeste de mise à jour trop volumineux");
  RETURN_IF_ERROR(body_of(answer));

  ASSIGN_OR_RETURN(std::optional<Release> release, read_manifest(manifest, program_version()));
  if (release && !is_trusted_package_address(release->url, services.update_base)) {
    return fail("Paquet de mise à jour refusé : son adresse n'est pas https");
  }
  offered_ = std::move(release);
  return offered_;
}

Result<> Updater::download() {
  const std::lock_guard lock(mutex_);
  if (!offered_) return fail("Aucune mise à jour proposée");
  discard_download();

  const fs::path package = download_dir() / package_name(offered_->url);
  const Result<> fetched = fetch_and_verify(*offered_, package);
  if (fetched) {
    verified_package_ = package;
  } else {
    kLog.warn("Mise a jour refusee", {{"version", offered_->version}, {"error", fetched.error()}});
    discard_download();
  }
  return fetched;
}

Result<> Updater::install() {
  const std::lock_guard lock(mutex_);
  if (!verified_package_) return fail("Aucune mise à jour vérifiée");
  Installer* installer = state_.host.installer;
  const Result<> installed = installer ? installer->install(*verified_package_) : fail("aucun installateur");
  if (installed) {
    verified_package_.reset();  // The file stays: an installer may still be reading it.
    kLog.info("Mise a jour installee");
    return {};
  }
  kLog.warn("Installation de la mise a jour echouee", {{"error", installed.error()}});
  discard_download();
  return fail("Installation impossible : {}", installed.error());
}

Result<> Updater::fetch_and_verify(const Release& release, const fs::path& package) {
  RETURN_IF_ERROR(create_folders(package.parent_path()));
  std::ofstream file(package, std::ios::binary);
  Digest digest(Digest::Kind::Blake2b512);
  DownloadEvents events(state_.host.events);
  BoundedBody bound(kMaxPackageBytes);

  // A host that trickles would hold the updater for the whole hour.
  HttpRequest request{.url = release.url,
                      .timeout = 1h,
                      .connect_timeout = 30s,
                      .min_bytes_per_second = 1024,
                      .slow_for = 60s};
  request.sink = [&](std::string_view piece, std::optional<std::uint64_t> content_length) {
    if (!bound.accepts(piece, content_length)) return false;
    digest.update(piece);
    events.received(piece.size(), content_length);
    return file.write(piece.data(), static_cast<std::streamsize>(piece.size())).good();
  };
  const HttpResult answer = state_.http.send(request);
  file.close();
  if (bound.too_large()) return fail("Paquet de mise à jour trop volumineux");
  if (!file) return fail("Écriture du paquet impossible : {}", last_system_error());
  RETURN_IF_ERROR(body_of(answer));
  events.finish();
  return verify_minisign(state_.services.update_public_key, release.signature, digest.finish());
}

void Updater::discard_download() {
  verified_package_.reset();
  std::error_code ignored;
  fs::remove_all(download_dir(), ignored);
}

}  // namespace veltra
