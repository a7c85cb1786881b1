/*
 * Spoils the console's requests to the platform, one at a time, and checks that its replies, what
 * it shows and the platform's records still agree. `fail_each_request_in_turn` plays a scenario
 * once undisturbed to learn its requests, then plays a fresh one for each pairing of request and
 * fault. The work is done in `act` with the fault in place, and judged in `check` once the fault
 * is lifted. Notes and shares are tried a second time there, and must then succeed. One more test
 * kills the console while a note's change is on its way.
 */
#include <gtest/gtest.h>

#include "faults/site.h"

namespace veltra::faults {
namespace {

using sandbox::Fault;

// The HTTP client tries once more by itself when a connection that it reuses dies.
const std::pair<const char*, Fault> kFaults[] = {
    {"refused", {.status = 403}},
    {"cut", {.times = 2, .cut = true}},
    {"failed with 500", {.status = 500}},
    {"answered with garbage", {.body = "<html>\xFF"}},
    {"answered with other JSON", {.body = "42"}},
    {"left unanswered", {.times = 2, .lose_answer = true}},
};

struct SignedInSite : Site {
  SignedInSite() {
    start();
    sign_in();
  }
};

// A scenario is a site that prepares itself, does its work in `act` and judges it in `check`. It is
// played undisturbed, to learn its requests, then once for each request and each fault.
template <class Scenario, class... Arguments>
void fail_each_request_in_turn(const Arguments&... arguments) {
  Scenario undisturbed(arguments...);
  undisturbed.platform.clear_requests();
  ASSERT_TRUE(undisturbed.act());
  const std::vector<sandbox::Request> requests = undisturbed.platform.requests();
  // `check` can cause requests of its own, so it runs only after the list has been copied.
  undisturbed.check();

  const auto name = [&](std::size_t trial) {
    // With six faults, trial 14 is request 14 / 6 = 2, counted from 0, with fault 14 % 6 = 2,
    // "failed with 500".
    const std::size_t index = trial / std::size(kFaults);
    return fmt::format("request {}, {} {}, {}", index, requests[index].method, requests[index].path,
                       kFaults[trial % std::size(kFaults)].first);
  };
  run_trials(requests.size() * std::size(kFaults), name, [&](std::size_t trial) {
    Fault fault = kFaults[trial % std::size(kFaults)].second;
    fault.skip = static_cast<int>(trial / std::size(kFaults));

    Scenario scenario(arguments...);
    // The fault is set only after the constructor has signed in and prepared the site, so `skip`
    // counts from the first request of `act`, as the indexes of the recorded list do.
    scenario.platform.inject(fault);
    // The result is ignored, since the work may fail under a fault; what matters is whether
    // `check` finds the outcome consistent.
    scenario.act();
    scenario.platform.clear_faults();
    scenario.check();
    scenario.expect_sound_files();
    EXPECT_EQ(scenario.console->finish(), 0);
  });
}

// An exam of each eye, one uploaded and one converted here, with whatever else the command takes.
class Import : public SignedInSite {
 public:
  explicit Import(Request request) : request_(std::move(request)) {
    // The order matters: `check` takes entry 0 of the reply's `topographies` for the uploaded exam
    // and entry 1 for the native one.
    request_.args["groups"] = Json::array({uploaded_.group, native_.group});
  }

  bool act() {
    // A rejection becomes an object with `success` false, so that `check` can read both kinds of
    // failure alike. The state is noted next, before the calls that `check` makes.
    reply_ = console->try_call(request_).value_or(Json{{"success", false}});
    after_ = platform.state();
    return is_flawless();
  }

  void check() {
    SCOPED_TRACE(dump_json(reply_));
    expect_other_files_untouched();
    // A request whose answer was lost may have been carried out all the same, and sending it again
    // must not leave a second new wearer or file.
    EXPECT_LE(after_["wearers"].size(), before_["wearers"].size() + 1);
    EXPECT_LE(after_["files"].size(), before_["files"].size() + 1);

    // An exam must stop waiting exactly when the reply calls it imported. If it vanished without
    // that, the user would not know that it was gone.
    EXPECT_EQ(uploaded_.is_waiting(), !says_imported(0));
    EXPECT_EQ(native_.is_waiting(), !says_imported(1));
    EXPECT_EQ(is_success(reply_), says_imported(0) && says_imported(1));
    if (says_imported(0)) {
      EXPECT_TRUE(after_["topographies"].contains(sandbox::topography_id(file_id(), Side::Right)));
    }
    if (says_imported(1)) {
      EXPECT_TRUE(
          is_success(console->call("get_topography_points", {{"fileId", file_id()}, {"side", "OG"}})));
      EXPECT_TRUE(values("eyes", sandbox::eye_id(file_id(), Side::Left))["kParameter"].number());
    }
    // A success with warnings may lack the measures or the lens, so they are demanded only when
    // there are none.
    if (is_flawless() && request_.args.contains("lenses")) {
      EXPECT_EQ(values("eyes", sandbox::eye_id(file_id(), Side::Right))["sphere"].number(), -3.25);
      EXPECT_EQ(values("lenses", sandbox::lens_id(file_id(), Side::Right))["model"].text(), "lens:one");
    }
    if (is_flawless() && request_.args.contains("keratometryOg")) {
      EXPECT_EQ(values("eyes", sandbox::eye_id(file_id(), Side::Left))["steepKParameter"].number(), 7.11)
          << "the fitter's keratometry comes after the exam's";
    }
  }

 private:
  bool is_flawless() const { return is_success(reply_) && reply_.at("warnings").empty(); }
  std::string file_id() const { return JsonView(reply_)["fileId"].text_or(""); }

  bool says_imported(std::size_t exam) const {
    return JsonView(reply_)["topographies"].at(exam)["success"].boolean() == true;
  }

  JsonView values(const char* collection, const std::string& id) const {
    return JsonView(after_)[collection][id]["values"];
  }

  void expect_other_files_untouched() {
    // For the other commands `target` is null, so the records of earlier files must all be as
    // before, including those of the file that a follow-up is made from.
    const Json target = request_.command == "import_topos_to_file" ? request_.args["fileId"] : Json();
    for (const char* collection : {"eyes", "lenses", "topographies"}) {
      for (const auto& [id, record] : before_[collection].items()) {
        EXPECT_TRUE(record["file"] == target || after_[collection][id] == record) << id << " has changed";
      }
    }
    // An eye is written whole: what the import knows nothing of must come through.
    for (const Json& eye : after_["eyes"]) EXPECT_TRUE(eye["values"].contains("vertexDistance")) << eye["id"];
  }

  Request request_;
  const WrittenExam uploaded_ = add_exam(kUploadedFormat, Side::Right);
  const WrittenExam native_ = add_exam(kNativeFormat, Side::Left);
  // Members are initialised in the order of their declaration, after the base has signed in. The
  // exams are therefore written first, and the platform's state is noted before `act` can alter
  // it.
  Json before_ = platform.state();
  Json after_;
  Json reply_;
};

// What a new file is filled with, besides the exams.
const Json kMeasuresAndLens = Json::parse(R"({"refractionOd": {"sphere": -3.25}, "refractionOg": {},
  "lenses": {"OD": {"type": "lens:type:rigid", "model": "lens:one", "material": "m", "color": "c",
                    "parameters": [{"name": "lens:param:power", "value": -3}]}}})");

TEST(FailedRequests, OfAnImportForANewWearer) {
  Json args = Json::parse(R"({"firstName": "Zoé", "lastName": "Roux", "birthDate": "1990-02-03",
                               "createFile": true})");
  args.update(kMeasuresAndLens);
  fail_each_request_in_turn<Import>(Request{"create_wearer_and_import", args});
}

TEST(FailedRequests, OfAnImportIntoANewFile) {
  Json args{{"wearerId", sandbox::kWearerWithoutFile.id}, {"keratometryOg", {{"kSteep", 7.11}}}};
  args.update(kMeasuresAndLens);
  fail_each_request_in_turn<Import>(Request{"new_file_and_import", args});
}

TEST(FailedRequests, OfAnImportIntoAFile) {
  fail_each_request_in_turn<Import>(
      Request{"import_topos_to_file", {{"fileId", sandbox::kSoftWearer.file_id}}});
}

TEST(FailedRequests, OfAnImportIntoAFollowUp) {
  fail_each_request_in_turn<Import>(
      Request{"create_followup_and_import", {{"fileId", sandbox::kRigidWearer.file_id}}});
}

// A new note, a change and a deletion, which were made while the platform was down.
class NoteSynchronisation : public SignedInSite {
 public:
  NoteSynchronisation() {
    const Json changed = add("À changer");
    const Json deleted = add("À supprimer");
    // From here on the platform refuses everything, so the three changes below have to wait on the
    // workstation. The two notes above were added while it still answered, to have something to
    // change and to delete.
    platform.inject({.times = sandbox::kAlways, .status = 503});
    add("Nouvelle");
    console->call("update_note", {{"id", changed}, {"content", "Changée"}});
    console->call("delete_note", {{"id", deleted}});
    platform.clear_faults();
  }

  bool act() {
    const bool all_sent = console->call("sync_pending_notes").at("left") == 0;
    if (all_sent) {
      EXPECT_EQ(notes_on_platform(kFile), kWanted);
    }
    // Even after a failed try the workstation must show the user's changes. `includes` allows more
    // notes than the wanted ones; `check` demands the exact set after its second try.
    EXPECT_TRUE(std::ranges::includes(notes_on_workstation(kFile), kWanted));
    return all_sent;
  }

  void check() {
    EXPECT_TRUE(act());
    EXPECT_EQ(notes_on_workstation(kFile), kWanted);
  }

 private:
  static constexpr const char* kFile = sandbox::kSoftWearer.file_id;
  inline static const std::multiset<std::string> kWanted{"Changée", "Nouvelle"};

  Json add(const char* content) {
    return console->call("add_note", {{"fileId", kFile}, {"content", content}, {"author", "Camille"}})
        .at("id");
  }
};

TEST(FailedRequests, OfANoteSynchronisation) {
  fail_each_request_in_turn<NoteSynchronisation>();
}

// The program ends while a note's change is on its way, and the platform never got it.
TEST(Kills, DuringANoteSynchronisationLoseNoChange) {
  constexpr const char* kFile = sandbox::kSoftWearer.file_id;
  const struct {
    const char* command;
    const char* method;
    const char* path;
    std::multiset<std::string> wanted;
  } changes[] = {
      {"add_note", "POST", "/files/*/notes", {"Avant", "Après"}},
      {"update_note", "PUT", "/notes/*", {"Après"}},
      {"delete_note", "DELETE", "/notes/*", {}},
  };
  for (const auto& [command, method, path, wanted] : changes) {
    SignedInSite site;
    const Json id =
        site.console->call("add_note", {{"fileId", kFile}, {"content", "Avant"}, {"author", "Camille"}})
            .at("id");
    // The note "Avant" goes to the same method and path as the change made by `add_note`, so the
    // wait below is for one request more than there have been so far.
    const std::size_t earlier = site.platform.requests(method, path).size();
    site.platform.inject({.method = method, .path = path, .cut = true, .hold = true});
    site.console->send(
        {command, {{"id", id}, {"fileId", kFile}, {"content", "Après"}, {"author", "Camille"}}});
    ASSERT_TRUE(site.platform.wait_for(method, path, earlier + 1)) << command;
    site.console->kill();
    site.platform.clear_faults();

    site.start();
    site.sign_in();
    // The change must be on the workstation before this test asks for a synchronisation. The same
    // comparison at the end shows that the synchronisation neither lost nor doubled it.
    EXPECT_EQ(site.notes_on_workstation(kFile), wanted) << command;
    EXPECT_EQ(site.console->call("sync_pending_notes").at("left"), 0) << command;
    EXPECT_EQ(site.notes_on_platform(kFile), wanted) << command;
    EXPECT_EQ(site.notes_on_workstation(kFile), wanted) << command;
  }
}

// A file with one picture, announced, uploaded and submitted as the pages do it, and a message after it.
class Share : public SignedInSite {
 public:
  Share() {
    console->send_line(R"({"command": "prepare_share_bytes", "body": "iVBORw0KGgo="})");
    file_ = console->receive().value();
    file_.update({{"clientId", "file-1"}, {"consultationId", "c1"}, {"kind", "photo"}});
  }

  // Stops at the first failure. Played again, it is the user's second try.
  bool act() {
    // The record carries the same `clientId` on each try, so a second try must lead to the first
    // one's share and not to another.
    const Json created = console->call("create_share", {{"share", record()}});
    if (!is_success(created)) return false;
    const Json share = created.at("share");
    EXPECT_EQ(share.at("id"), stored().at("id"));

    // On a second try the picture may be complete already, and the upload is then left out.
    if (share.at("files").at(0).at("complete") == false) {
      const Json upload{{"shareId", share["id"]}, {"clientId", "file-1"}, {"path", file_["path"]}};
      if (!is_success(console->call("upload_share_file", upload))) return false;
    }
    EXPECT_EQ(stored()["files"][0]["complete"], true);

    if (!is_success(console->call("submit_share", {{"id", share["id"]}}))) return false;
    EXPECT_EQ(stored()["status"], "new");

    return is_success(
        console->call("reply_share", {{"id", share["id"]}, {"clientId", "m"}, {"text", "Merci"}}));
  }

  void check() {
    EXPECT_TRUE(act());
    EXPECT_EQ(platform.state()["shares"].size(), 1);
    // One message comes with the record and one from `reply_share`. A third would mean that a
    // repeated reply was stored twice, although its `clientId` stays the same.
    EXPECT_EQ(stored()["messages"].size(), 2);
    EXPECT_EQ(console->call("get_shares")["shares"][0]["origin"]["fileId"], "f1");
  }

 private:
  Json record() const {
    return {{"clientId", "share-1"},         {"wearer", {{"label", "L. B."}}},
            {"message", "Décentrement ?"},   {"consultations", {{{"id", "c1"}}}},
            {"files", Json::array({file_})}, {"origin", {{"wearerId", "w1"}, {"fileId", "f1"}}}};
  }

  Json stored() const { return platform.state().at("shares").front(); }

  Json file_;
};

TEST(FailedRequests, OfAShare) {
  fail_each_request_in_turn<Share>();
}

}  // namespace
}  // namespace veltra::faults
