/*
 * Runs one QKeychain job on the window thread for each operation and waits for its outcome.
 * Failures are told differently: write returns the reason, read gives no value whatever went
 * wrong, and remove ignores the outcome.
 */
#include "shell/keychain.h"

#include <qt6keychain/keychain.h>

#include "shell/qt_text.h"

namespace veltra::shell {
namespace {

struct Outcome {
  QKeychain::Error error;
  std::string reason;
  std::string password;
};

template <class Job>
Outcome run_job(WindowThread& thread, const std::string& service, const std::string& user,
                const std::string& password = "") {
  return thread.await<Outcome>([=](const auto& done) {
    auto* job = new Job(to_qt(service));  // Deletes itself once finished.
    // Otherwise the library could fall back on storing the password in plain text.
    job->setInsecureFallback(false);
    job->setKey(to_qt(user));
    // Only the write job has this setter, as only the read job has textData, so other jobs must
    // not compile the line.
    if constexpr (std::is_same_v<Job, QKeychain::WritePasswordJob>) job->setTextData(to_qt(password));

    // Connected before the start, so that the end cannot be missed. The outcome is copied out
    // because the job is deleted afterwards.
    QObject::connect(job, &QKeychain::Job::finished, [job, done] {
      Outcome outcome{job->error(), job->errorString().toStdString()};
      if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>)
        outcome.password = job->textData().toStdString();
      done(outcome);
    });
    job->start();
  });
}

}  // namespace

Result<> Keychain::open() {
  // Reads an entry named after the service just to probe the store. A missing entry is no failure;
  // only the lack of a backend is.
  const Outcome probe = run_job<QKeychain::ReadPasswordJob>(window_thread_, service_, service_);
  if (probe.error == QKeychain::NoBackendAvailable) return fail(probe.reason);
  return {};
}

std::optional<std::string> Keychain::read(const std::string& user) {
  const Outcome outcome = run_job<QKeychain::ReadPasswordJob>(window_thread_, service_, user);
  return outcome.error == QKeychain::NoError ? std::optional(outcome.password) : std::nullopt;
}

Result<> Keychain::write(const std::string& user, const std::string& password) {
  const Outcome outcome = run_job<QKeychain::WritePasswordJob>(window_thread_, service_, user, password);
  if (outcome.error != QKeychain::NoError) return fail(outcome.reason);
  return {};
}

void Keychain::remove(const std::string& user) {
  run_job<QKeychain::DeletePasswordJob>(window_thread_, service_, user);
}

}  // namespace veltra::shell
