#include "platform/file_details.h"

#include "base/identifier.h"
#include "base/log.h"
#include "database/batch.h"
#include "database/notes.h"
#include "platform/cached_eyes.h"
#include "platform/eye_exam.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::commands::files"};

constexpr std::string_view kUnreachable = "Orvane injoignable : données en cache affichées";

// Why an eye shown from the cache is not the platform's: the fitter is told the platform is out of reach
// only when it did not answer.
std::string cached_eye_warning(std::string_view side, const std::string& error, std::optional<int> refused) {
  if (refused)
    return fmt::format("Œil {} : Orvane l'a refusé (erreur {}), données en cache affichées", side, *refused);
  if (error == "réponse invalide")
    return fmt::format("Œil {} : réponse Orvane invalide, données en cache affichées", side);
  return fmt::format("Œil {} : Orvane injoignable ({}), données en cache affichées", side, error);
}

// The details of one file, gathered side after side, for the user `reader`.
class Details {
 public:
  Details(database::Database& db, const std::string& file_id, std::string_view reader)
      : db_(db), file_id_(file_id), reader_(reader) {}

  void add_eye(Json eye) { eyes_.push_back(std::move(eye)); }
  void warn(std::string warning) { warnings_.push_back(std::move(warning)); }

  void add_exam(Side side, Result<EyeExam> exam) {
    if (!exam) return add_unreadable_eye(side, exam.error());
    if (exam->topography) std::ignore = database::upsert_topography(db_, *exam->topography);
    cache_eye(db_, file_id_, side, exam->eye);
    add_eye(std::move(exam->eye));
  }

  Json finish() {
    fill_local_topographies(db_, file_id_, eyes_);
    return {{"fileId", file_id_},
            {"eyes", eyes_},
            {"notes", database::get_notes_for_file(db_, file_id_, reader_)},
            {"warnings", warnings_},
            {"topoSources", topography_sources()}};
  }

 private:
  void add_unreadable_eye(Side side, const std::string& error) {
    const std::string_view label = side_label(side);
    kLog.warn("Oeil illisible, cache conserve", {{"file_id", file_id_}, {"side", label}, {"error", error}});
    if (std::optional<Json> cached = cached_eye_with_lens(db_, file_id_, side)) {
      (*cached)["fromCache"] = true;
      const std::optional<int> refused = Api::refusal_in(error);
      if (refused) (*cached)["refusedStatus"] = *refused;
      warn(cached_eye_warning(label, error, refused));
      add_eye(*std::move(cached));
    } else {
      warn(fmt::format("Œil {} : données Orvane indisponibles ({})", label, error));
      add_eye({{"side", label}, {"unavailable", true}});
    }
  }

  Json topography_sources() const {
    Json sources = Json::object();
    for (const JsonView eye : eyes_) {
      if (eye["topoFile"].exists()) sources[eye["side"].text_or("")] = eye["topoFile"].json();
    }
    return sources;
  }

  database::Database& db_;
  const std::string& file_id_;
  std::string_view reader_;
  std::vector<Json> eyes_;
  std::vector<std::string> warnings_;
};

// Fails with `error` when the file was never opened here, or was listed for another account: the copy of
// one fitter's file is never shown to the next. `reason` is for the journal, `warning` for the fitter.
Result<Json> cached_file_reply(database::Database& db, const std::string& file_id, const AuthSession& session,
                               std::string_view reason, std::string error,
                               std::string_view warning = kUnreachable) {
  if (database::file_of_another_account(db, file_id, session.account_key()) ||
      !database::file_has_eyes(db, file_id)) {
    return fail(std::move(error));
  }
  const std::string reader = session.user_key();
  kLog.info("Dossier servi depuis le cache local", {{"file_id", file_id}, {"reason", reason}});

  Details details(db, file_id, reader);
  for (const Side side : kSides) {
    if (auto eye = cached_eye_with_lens(db, file_id, side)) details.add_eye(*std::move(eye));
  }
  details.warn(std::string(warning));
  Json reply = details.finish();
  reply["fromCache"] = true;
  return reply;
}

// Whether a side of the file has an eye but no topography of its own, which the first file may hold.
bool needs_first_file(JsonView record) {
  for (const Side side : kSides) {
    if (find_link(record, side, "eye").value_or("").empty()) continue;
    if (!find_link(record, side, "topography")) return true;
  }
  return false;
}

std::shared_future<std::optional<Json>> ready(std::optional<Json> record) {
  std::promise<std::optional<Json>> known;
  known.set_value(std::move(record));
  return known.get_future();
}

PlatformFile with_first_file(const Api& api, const std::string& file_id, Json record, EarlyReads early) {
  const std::string first_id = id_of_link(find_link(record, "first"));
  // The file that began a series names itself first: it was just read.
  if (first_id == file_id) {
    std::shared_future<std::optional<Json>> itself = ready(record);
    return {file_id, std::move(record), first_id, std::move(itself), std::move(early)};
  }
  // Read only for what it serves, since the eyes do not wait for it.
  if (first_id.empty() || !needs_first_file(record)) {
    return {file_id, std::move(record), first_id, ready(std::nullopt), std::move(early)};
  }
  const auto fetch_first = [&api, first_id]() -> std::optional<Json> {
    Result<Json> first = api.get_json("/files/" + first_id, 10s);
    if (!first) return std::nullopt;
    return std::make_optional(*std::move(first));
  };
  return {file_id, std::move(record), first_id, std::async(std::launch::async, fetch_first),
          std::move(early)};
}

Json live_file_reply(const Api& api, database::Database& db, const PlatformFile& file,
                     std::future<bool>& notes, std::string_view reader) {
  std::vector<std::pair<Side, std::future<Result<EyeExam>>>> exams;
  for (const Side side : kSides) {
    if (find_link(file.record, side, "eye").value_or("").empty()) continue;
    exams.emplace_back(
        side, std::async(std::launch::async, [&, side] { return fetch_eye_exam(api, db, file, side); }));
  }
  for (const auto& [side, exam] : exams) exam.wait();  // They use the cache, which the batch would hold.
  const bool notes_are_fresh = notes.get();

  const database::Batch batch(db);
  Details details(db, file.id, reader);
  for (auto& [side, exam] : exams) details.add_exam(side, exam.get());
  // A side that the file no longer names would still show offline.
  for (const Side side : kSides) {
    if (find_link(file.record, side, "eye").value_or("").empty()) database::forget_eye(db, file.id, side);
  }
  if (!notes_are_fresh) details.warn("Notes Orvane indisponibles : version en cache affichée");
  Json reply = details.finish();
  reply["prescriberId"] = JsonView(file.record)["prescriberId"].json();
  return reply;
}

}  // namespace

Result<Json> read_file_details(Auth& auth, database::Database& db, KnownRecords& known,
                               const std::string& file_id, const SyncNotes& sync_notes) {
  RETURN_IF_ERROR(validate_identifier(file_id, "fileId"));
  // Taken before the session: what is read for it is not kept past its end.
  const std::uint64_t era = known.era();
  const Result<SignedIn> user = auth.signed_in();
  if (!user) {
    // Out of reach or not, the fitter is told why no token was had: signed out, the remedy is to sign in.
    const std::string warning = fmt::format("{} : données en cache affichées", user.error());
    return cached_file_reply(db, file_id, auth.session(), "pas de session", user.error(), warning);
  }
  const Api& api = user->api;
  const std::string reader = user->session.user_key();
  const std::string account = user->session.account_key();

  // Neither the notes nor what the record named when last read wait for the record.
  std::future<bool> notes = std::async(std::launch::async, [&] { return sync_notes(api); });
  const std::optional<Json> former = known.recall(account, file_id);
  EarlyReads early = former ? EarlyReads(api, *former) : EarlyReads();
  const auto from_cache = [&](std::string_view reason, std::string error,
                              std::string_view warning = kUnreachable) {
    notes.wait();
    return cached_file_reply(db, file_id, user->session, reason, std::move(error), warning);
  };

  const HttpResult answer = api.get("/files/" + file_id, 10s);
  if (!answer) {
    kLog.warn("get_file_details: Orvane injoignable",
              {{"error", answer.error().description}, {"file_id", file_id}});
    return from_cache("reseau", "Erreur connexion");
  }
  if (answer->not_served_now()) {
    const std::string warning =
        answer->lost_by_a_gateway()
            ? std::string(kUnreachable)
            : fmt::format("Orvane a répondu par une erreur ({}) : données en cache affichées",
                          answer->status);
    return from_cache("erreur serveur", fmt::format("Serveur Orvane indisponible ({})", answer->status),
                      warning);
  }
  if (answer->token_refused()) {
    return from_cache("session refusee", std::string(kSessionRefused),
                      fmt::format("{} : données en cache affichées", kSessionRefused));
  }
  if (!answer->ok()) {
    known.forget(file_id);
    return fail(std::string(kFileNotGiven));
  }
  std::optional<Json> record = answer->json();
  if (!record) {
    return from_cache("reponse invalide", "Réponse Orvane invalide",
                      "Réponse Orvane invalide : données en cache affichées");
  }

  known.remember(era, account, file_id, *record);
  return live_file_reply(api, db, with_first_file(api, file_id, *std::move(record), std::move(early)), notes,
                         reader);
}

}  // namespace veltra
