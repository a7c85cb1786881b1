/*
 * Runs the note commands on a workstation connected to a simulated platform, and compares three
 * views of the same notes: the command's reply, the workstation's cached list and the platform's
 * own list. Faults injected into the platform lose answers, cut requests, refuse them or hold them
 * open, so that a test can stop at a precise moment of a sending. Most scenarios end with a
 * synchronisation, after which the lists must show neither a lost note nor a doubled one. Tests
 * that loop over several cases bring the lists back to a known state between rounds.
 */
#include <gmock/gmock.h>

#include <functional>
#include <thread>

#include "database/notes.h"
#include "harness/connected.h"
#include "support/sql.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// On a file that starts without notes.
struct Notes : testing::Test, Connected {
  Notes() { open_file_as(sandbox::kOptician); }

  // Also called in the middle of a test to change user: the wearers and the details of w3 are then
  // read again under the new session.
  void open_file_as(const sandbox::User& user) {
    sign_in(user);
    workstation.call("sync_wearers");
    workstation.call("get_wearer_details", {{"wearerId", "w3"}});
  }

  Json add(const char* content, Json more = Json::object()) {
    // `more` is laid over these defaults, so {"fileId": "local_1"} moves the note to a local file
    // and keeps the same author.
    Json args = {{"fileId", "f3"}, {"content", content}, {"author", "Camille"}};
    args.update(more);
    return workstation.call("add_note", args);
  }

  Json cached(const char* file_id = "f3") {
    return workstation.call("get_file_notes", {{"fileId", file_id}})["notes"];
  }

  // With `by_user`, each text follows the id of the user it is the platform's note of.
  std::vector<std::string> texts_on_platform(bool by_user = false) {
    std::vector<std::string> texts;
    // Held in a local so that the list outlives the loop that walks it.
    const Json state = platform.state();
    for (const Json& note : state["notes"]) {
      const std::string user = by_user ? note["user"].get<std::string>() + ": " : "";
      if (note["file"] == "f3") texts.push_back(user + note["content"].get<std::string>());
    }
    return texts;
  }

  // Compared as whole objects, these also require that no `refusedStatus` is there.
  const Json sent = {{"success", true}, {"sent", true}};
  const Json kept = {{"success", true}, {"sent", false}};
};

TEST_F(Notes, AreWrittenChangedAndDeletedOnThePlatform) {
  // A space and a no-break space: blank covers more than ASCII whitespace.
  EXPECT_EQ(add(" \u00a0")["error"], "Note vide");
  const Json id = add(" Revoir à 7 jours\n")["id"];
  EXPECT_THAT(texts_on_platform(), ElementsAre("Revoir à 7 jours"));
  // This is not the `author` that `add` passes: the cached note of a sent text bears another form
  // of the name.
  EXPECT_EQ(cached()[0]["author"], "Camille Rocher");
  EXPECT_EQ(cached()[0]["mine"], true);

  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", "Revoir demain"}}), sent);
  EXPECT_THAT(texts_on_platform(), ElementsAre("Revoir demain"));

  EXPECT_EQ(workstation.call("delete_note", {{"id", id}}), sent);
  EXPECT_THAT(texts_on_platform(), IsEmpty());
  // Deleting a note that is already gone answers as the first deletion did, so the command can be
  // repeated.
  EXPECT_EQ(workstation.call("delete_note", {{"id", id}}), sent);
}

TEST_F(Notes, LongerThan4000CharactersAreRefusedWholeNeverCut) {
  std::string longest;
  for (int i = 0; i < 4000; ++i) longest += "é";  // Two bytes each: the limit counts characters.
  // 4001 characters, or 8001 bytes: one character over the limit, which `longest` meets exactly
  // with 8000 bytes.
  const std::string over = longest + "e";
  const char* refused = "Note trop longue (4001 caractères : 4000 au plus)";

  EXPECT_EQ(add(over.c_str())["error"], refused);
  EXPECT_THAT(cached(), IsEmpty());
  // A local file's note never goes to the platform, yet the same limit holds for it.
  EXPECT_EQ(add(over.c_str(), {{"fileId", "local_1"}})["error"], refused);
  EXPECT_THAT(cached("local_1"), IsEmpty());

  // With its space and its newline this text has 4002 characters and still passes: trimming comes
  // before counting.
  const Json id = add((" " + longest + "\n").c_str())["id"];
  EXPECT_THAT(texts_on_platform(), ElementsAre(longest));
  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", over}})["error"], refused);
  EXPECT_THAT(texts_on_platform(), ElementsAre(longest));
  // A refused update leaves the cached text as it was, like the platform's.
  EXPECT_EQ(cached()[0]["content"], longest);
}

// Queued by an earlier version, or edited by hand in the cache: a text the note's field refuses waits for
// the fitter to correct it, and never reaches the platform.
TEST_F(Notes, WaitingWithATextTheirFieldRefusesAreHeldBack) {
  std::string over;
  for (int i = 0; i < 4001; ++i) over += "é";
  // Offline, the three notes stay in the queue, where the texts of two of them can be replaced.
  platform.set_offline(true);
  const Json too_long = add("à revoir")["id"];
  const Json empty = add("à vider")["id"];
  add("à garder");
  // Written straight into the table, since `add_note` and `update_note` would refuse these texts.
  run_sql(workstation.state().db, "UPDATE notes SET content = '" + over + "' WHERE id = " + too_long.dump());
  run_sql(workstation.state().db, "UPDATE notes SET content = ' ' WHERE id = " + empty.dump());
  platform.set_offline(false);

  // Two notes are held back and `left` is 1: it does not count notes.
  EXPECT_EQ(workstation.call("sync_pending_notes"), R"({"success": true, "files": 1, "left": 1})"_json);
  // The valid note goes out although two others of the same file cannot.
  EXPECT_THAT(texts_on_platform(), ElementsAre("à garder"));
  EXPECT_THAT(workstation.log.text(),
              testing::HasSubstr("Note trop longue (4001 caractères : 4000 au plus)"));
  EXPECT_THAT(workstation.log.text(), testing::HasSubstr("Note vide"));

  // Corrected, it goes.
  EXPECT_EQ(workstation.call("update_note", {{"id", too_long}, {"content", "revue"}}), sent);
  EXPECT_THAT(texts_on_platform(), testing::UnorderedElementsAre("à garder", "revue"));
}

TEST_F(Notes, WrittenOfflineGoOutOnceAfterARestart) {
  const struct {
    const char* text;
    sandbox::Fault fault;
  } first_attempts[] = {
      {"answer lost", {.method = "POST", .lose_answer = true}},
      {"never arrived", {.method = "POST", .cut = true}},
      {"refused", {.method = "POST", .status = 500}},
  };
  // Each round writes a note offline, restarts, fails a first sending in its own way, restarts
  // again and sends for good. The restarts prove that both the waiting note and what is known of
  // its first attempt outlive the process.
  for (const auto& [text, fault] : first_attempts) {
    platform.set_offline(true);
    EXPECT_EQ(add(text)["sent"], false);
    workstation.restart();
    platform.set_offline(false);
    // The restart ended the session. The command is rejected outright here, instead of answering
    // with `success` false.
    EXPECT_EQ(workstation.rejection("sync_pending_notes"), "Non connecté");

    sign_in();
    platform.inject(fault);
    // One is left in all three rounds, even for "answer lost", whose note the platform already
    // holds: without an answer the workstation cannot count it as sent.
    EXPECT_EQ(workstation.call("sync_pending_notes"), R"({"success": true, "files": 1, "left": 1})"_json);
    workstation.restart();
    sign_in();
    // For "answer lost" this run must recognise the platform's copy instead of posting the text
    // again; for the other two it must post.
    EXPECT_EQ(workstation.call("sync_pending_notes"), R"({"success": true, "files": 1, "left": 0})"_json);
    // What the fitter wrote must not end up in the log, not even after a failed sending.
    EXPECT_THAT(workstation.log.text(), testing::Not(testing::HasSubstr(text)));
  }
  // One copy for each round: a missing text would be a lost note, a repeated one a double sending.
  EXPECT_THAT(texts_on_platform(), ElementsAre("answer lost", "never arrived", "refused"));
  EXPECT_EQ(cached().size(), 3U);
}

// Camille's session ends without a sign-out, and the maker's staff, who sees every wearer, signs in.
TEST_F(Notes, WrittenOfflineGoOutUnderTheFitterWhoWroteThemAlone) {
  platform.set_offline(true);
  const Json id = add("de Camille")["id"];
  workstation.restart();
  platform.set_offline(false);

  open_file_as(sandbox::kStaff);
  // The file is counted and the note stays: the synchronisation runs under the staff's session,
  // which is not its author's.
  EXPECT_EQ(workstation.call("sync_pending_notes"), R"({"success": true, "files": 1, "left": 1})"_json);
  // A waiting note of someone else does not block the ones that the signed-in user writes on the
  // same file.
  EXPECT_EQ(add("du laboratoire")["sent"], true);
  EXPECT_THAT(texts_on_platform(true), ElementsAre("u3: du laboratoire"));
  const Json waiting = cached().at(0);
  EXPECT_EQ(waiting["content"], "de Camille");
  EXPECT_EQ(waiting["pending"], true);
  EXPECT_EQ(waiting["awaitsAuthor"], true);
  EXPECT_EQ(cached().at(1)["awaitsAuthor"], false);
  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", "x"}})["error"],
            "Seul son auteur peut modifier cette note");
  EXPECT_EQ(workstation.call("delete_note", {{"id", id}})["error"],
            "Seul son auteur peut supprimer cette note");

  open_file_as(sandbox::kOptician);
  // Still unsent, but its author is back: `awaitsAuthor` depends on who reads the list, not on the
  // note alone.
  EXPECT_EQ(cached().at(0)["awaitsAuthor"], false);
  EXPECT_EQ(workstation.call("sync_pending_notes"), R"({"success": true, "files": 1, "left": 0})"_json);
  // The ids are what matters here: sent under the staff's session, the older text would have come
  // out as "u3: de Camille".
  EXPECT_THAT(texts_on_platform(true), testing::UnorderedElementsAre("u3: du laboratoire", "u1: de Camille"));
}

TEST_F(Notes, SentAgainByHandAreNotDoubled) {
  // The platform stores this note and its answer is lost, so the cache still counts it as waiting
  // when it is sent by hand.
  platform.inject({.method = "POST", .lose_answer = true});
  const Json id = add("Une fois")["id"];
  EXPECT_EQ(workstation.call("send_note_online", {{"id", id}}), sent);
  EXPECT_THAT(texts_on_platform(), ElementsAre("Une fois"));
}

// A second "RAS" whose sending may or may not have arrived: the older one, which the cache holds, is not it.
TEST_F(Notes, OfTheSameTextAsAnOlderOneAreNotTakenForIt) {
  // Sent without a fault: the cache knows this one as the platform's note before the next ones are
  // written.
  add("RAS");
  // Neither fault lets the platform store the note. Seeing an older "RAS" in the list, the
  // synchronisation must still post the new one.
  for (const sandbox::Fault& fault :
       {sandbox::Fault{.method = "POST", .times = sandbox::kAlways, .cut = true},
        sandbox::Fault{.method = "POST", .status = 504}}) {
    platform.inject(fault);
    EXPECT_EQ(add("RAS")["sent"], false);
    platform.clear_faults();
    EXPECT_EQ(workstation.call("sync_pending_notes")["left"], 0);
  }
  // One from the start and one from each round. Matching by text alone would have stopped at a
  // single "RAS".
  EXPECT_THAT(texts_on_platform(), ElementsAre("RAS", "RAS", "RAS"));
  EXPECT_EQ(cached().size(), 3U);
}

// Two "RAS" unanswered: the first reached the platform, the second never left. The first's copy is not the
// second's, also once the list has been read again.
TEST_F(Notes, OfTheSameTextBothUnansweredAreTwo) {
  // The order matters: the copy on the platform belongs to the first note, and the second must not
  // claim it.
  platform.inject(sandbox::Fault{.method = "POST", .lose_answer = true});
  EXPECT_EQ(add("RAS")["sent"], false);
  // The cut lasts until the faults are cleared, so no further attempt within `add` can get
  // through.
  platform.inject(sandbox::Fault{.method = "POST", .times = sandbox::kAlways, .cut = true});
  EXPECT_EQ(add("RAS")["sent"], false);
  platform.clear_faults();
  EXPECT_EQ(workstation.call("sync_pending_notes")["left"], 0);
  // A single "RAS" would mean that one copy settled both notes, three that the first was posted
  // again.
  EXPECT_THAT(texts_on_platform(), ElementsAre("RAS", "RAS"));
  EXPECT_EQ(cached().size(), 2U);
}

// The fitter is told a note waits for the connection only when the platform did not answer: one it answered
// with a refusal says so, with the platform's status.
TEST_F(Notes, RefusedByThePlatformAreNotToldAsUnreachable) {
  // A null `refused` expects a reply without the member. The 504 is in that group, unlike the 500:
  // it counts as the platform not having answered.
  const struct {
    sandbox::Fault fault;
    Json refused;
  } attempts[] = {
      {{.method = "POST", .status = 403}, 403},
      {{.method = "POST", .status = 500}, 500},
      {{.method = "GET", .path = "/files/f3/notes", .times = sandbox::kAlways, .status = 404}, 404},
      {{.method = "POST", .cut = true}, nullptr},
      {{.method = "POST", .lose_answer = true}, nullptr},
      {{.method = "POST", .status = 504}, nullptr},
  };
  for (const auto& [fault, refused] : attempts) {
    platform.inject(fault);
    const Json reply = add("RAS");
    platform.clear_faults();
    // Empties the queue, so that the next round's reply concerns its own note only.
    EXPECT_EQ(workstation.call("sync_pending_notes")["left"], 0);
    EXPECT_EQ(reply["sent"], false) << fault.status;
    // `value` gives null for a missing member, which equals the `nullptr` of the table.
    EXPECT_EQ(reply.value("refusedStatus", Json()), refused) << fault.status;
  }
  const Json id = add("un")["id"];
  // Without `times` the fault strikes once: the first update meets the 409 and the next one goes
  // through.
  platform.inject({.path = "/notes/*", .status = 409});
  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", "un bis"}})["refusedStatus"], 409);
  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", "un ter"}}), sent);
}

// A 200 that names no note, from a platform that made none: the note is kept and waits, never dropped by the
// merge as if the platform's copy would take its place. One that the platform made and answered without its
// link is taken for that copy.
TEST_F(Notes, AnsweredWithoutTheirLinkAreSentOnlyOnceThePlatformListsThem) {
  // With a `status` in the fault, the platform answers in its own place and stores nothing, even
  // when the code is 200 or 201.
  const struct {
    const char* text;
    sandbox::Fault fault;
  } unmade[] = {
      {"réponse vide", {.method = "POST", .status = 200, .body = ""}},
      {"réponse en erreur", {.method = "POST", .status = 201, .body = R"({"error": "quota"})"}},
  };
  for (const auto& [text, fault] : unmade) {
    platform.inject(fault);
    EXPECT_EQ(add(text)["sent"], false) << text;
    EXPECT_THAT(texts_on_platform(), IsEmpty()) << text;
    ASSERT_EQ(cached().size(), 1U) << text;
    EXPECT_EQ(cached()[0]["content"], text);
    EXPECT_EQ(cached()[0]["pending"], true);
    EXPECT_EQ(workstation.call("sync_pending_notes")["left"], 0);
    EXPECT_THAT(texts_on_platform(), ElementsAre(text));
    // The platform's list is emptied and read again, which drops the note from the cache too: the
    // next round can then expect exactly one.
    platform.edit([](Json& state) { state["notes"].clear(); });
    workstation.call("refresh_file_notes", {{"fileId", "f3"}});
  }

  // Without a `status` the creation does take place, and only the answer's body is replaced.
  platform.inject({.method = "POST", .body = "{}"});
  EXPECT_EQ(add("faite")["sent"], true);
  EXPECT_THAT(texts_on_platform(), ElementsAre("faite"));
  ASSERT_EQ(cached().size(), 1U);
  EXPECT_EQ(cached()[0]["pending"], false);
  // Nothing may still be queued: a note wrongly kept as waiting would be posted a second time
  // here.
  EXPECT_EQ(workstation.call("sync_pending_notes")["left"], 0);
  EXPECT_THAT(texts_on_platform(), ElementsAre("faite"));
}

TEST_F(Notes, StoredBehindAGatewayThatGaveUpAreNotDoubled) {
  for (const int status : {502, 504}) {
    platform.edit([](Json& state) { state["notes"].clear(); });
    platform.inject({.method = "POST", .status = status});
    EXPECT_EQ(add("Une fois")["sent"], false);
    // The request that the gateway had passed on reaches the platform after all.
    const Api api = workstation.state().auth.api().value();
    // The recorded body of the workstation's own request is replayed, sent past the note commands,
    // so that the cache learns nothing of the late arrival.
    const Json body = platform.requests("POST", "/files/f3/notes").back().json();
    ASSERT_TRUE(api.send(api.request(Method::Post, "/files/f3/notes", 5s).with_json(body)).value().ok());

    // The note is still waiting while its copy is now in the list: the synchronisation must join
    // the two instead of posting again.
    EXPECT_EQ(workstation.call("sync_pending_notes")["left"], 0);
    EXPECT_THAT(texts_on_platform(), ElementsAre("Une fois")) << status;
  }
}

TEST_F(Notes, ChangedWhileBeingSentAreKeptAtOnceAndSentAfter) {
  // A note that the platform holds is changed with a PUT; one that is still waiting, made below,
  // is first created with a POST. The cases need both.
  const auto on_platform = [&] { return add("avant")["id"]; };
  const auto waiting = [&] {
    platform.set_offline(true);
    const Json id = add("avant")["id"];
    platform.set_offline(false);
    return id;
  };
  // The change runs on another thread, so the cached list is read again up to 300 times, 10 ms
  // apart, which leaves it about three seconds to appear.
  const auto shown_soon = [&](const std::vector<std::string>& expected) {
    std::vector<std::string> shown;
    for (int tries = 0; tries < 300 && shown != expected; ++tries) {
      std::this_thread::sleep_for(10ms);
      shown.clear();
      for (const Json& note : cached()) shown.push_back(note["content"].get<std::string>());
    }
    return shown == expected;
  };
  const struct {
    std::function<Json()> make;
    const char* held;  // The request of the synchronisation under way.
    const char* command;
    std::vector<std::string> kept;
  } cases[] = {
      {waiting, "POST", "update_note", {"après"}},
      {waiting, "POST", "delete_note", {}},
      {on_platform, "PUT", "update_note", {"après"}},
      {on_platform, "PUT", "delete_note", {}},
  };
  for (const auto& [make, held, command, kept] : cases) {
    const Json id = make();
    // For the PUT cases a first update, to "pendant", is the request held open; for the POST cases
    // it is the creation of the waiting note.
    auto synchronising =
        held == std::string("PUT")
            ? start_held("update_note", {{"id", id}, {"content", "pendant"}}, "/notes/*", held)
            : start_held("sync_pending_notes", Json::object(), "/files/f3/notes", held);
    // `delete_note` receives a `content` too, which it does not use: one set of arguments serves
    // both commands.
    auto changing = start(command, {{"id", id}, {"content", "après"}});
    // Checked before the release: the fitter must see the change while the earlier request is
    // still on its way.
    EXPECT_TRUE(shown_soon(kept)) << command << " during " << held;
    platform.release();
    // The change waits for the held request and is then sent itself, so its reply is not that of a
    // change kept for later.
    EXPECT_EQ(changing.get().value(), sent);
    // The first command must be over before the lists are compared and emptied, or it could still
    // write into the next round.
    synchronising.wait();
    EXPECT_EQ(texts_on_platform(), kept) << command << " during " << held;
    platform.edit([](Json& state) { state["notes"].clear(); });
    workstation.call("refresh_file_notes", {{"fileId", "f3"}});
  }
}

// The fitter deletes a note while its creation is on its way, or unconfirmed: the platform may hold it.
// An older note of the same text stays.
TEST_F(Notes, DeletedBeforeTheirCreationIsConfirmedDoNotComeBack) {
  add("RAS");
  // In turn: stored with its answer lost, stored and answered without its link, stored and
  // answered in full, never stored, and stored with its answer lost but not held.
  const sandbox::Fault creations[] = {
      {.method = "POST", .lose_answer = true, .hold = true},
      {.method = "POST", .patch = {{"_links", nullptr}}, .hold = true},
      {.method = "POST", .hold = true},
      {.method = "POST", .cut = true, .hold = true},
      {.method = "POST", .lose_answer = true},  // Deleted once the synchronisation is over.
  };
  for (const sandbox::Fault& fault : creations) {
    platform.set_offline(true);
    const Json id = add("RAS")["id"];
    platform.set_offline(false);
    // Requests add up over the rounds, so the one to wait for is the next after those already
    // made.
    const std::size_t earlier = platform.requests("POST", "/files/f3/notes").size();
    platform.inject(fault);
    auto synchronising = start("sync_pending_notes");
    // The deletion must start only once the creation has reached the platform, or the note would
    // simply be withdrawn from the queue.
    ASSERT_TRUE(platform.wait_for("POST", "/files/f3/notes", earlier + 1));
    // Without a hold, the synchronisation ends first and leaves an unconfirmed note for the
    // deletion to deal with.
    if (!fault.hold) synchronising.wait();
    auto deleting = start("delete_note", {{"id", id}});
    // Leaves the deletion time to start while the creation is still held.
    std::this_thread::sleep_for(50ms);
    platform.release();
    // Also true of the creation that was cut: no copy remains, so nothing is left to send.
    EXPECT_EQ(deleting.get().value(), sent);
    synchronising.wait();

    // A copy that the deletion had missed would come back into the cache with this reading.
    EXPECT_EQ(workstation.call("refresh_file_notes", {{"fileId", "f3"}}), true);
    EXPECT_EQ(workstation.call("sync_pending_notes")["files"], 0);
    // Two "RAS" would mean that the deleted note survived, none that the older one was deleted in
    // its place.
    EXPECT_THAT(texts_on_platform(), ElementsAre("RAS")) << fault.patch << fault.lose_answer << fault.hold;
    EXPECT_EQ(cached().size(), 1U);
  }
}

TEST_F(Notes, DeletedOfflineBeforeTheirCreationIsConfirmedStayGone) {
  // The platform now holds a note that the workstation knows only as unconfirmed.
  platform.inject({.method = "POST", .lose_answer = true});
  const Json id = add("perdue")["id"];
  platform.set_offline(true);
  // The second deletion finds the first still waiting and gives the same reply, not an error.
  for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(workstation.call("delete_note", {{"id", id}}), kept);
  EXPECT_THAT(cached(), IsEmpty());
  // Although its deletion is still to be sent, the note counts as gone: neither command can bring
  // it back.
  for (const char* command : {"update_note", "send_note_online"}) {
    EXPECT_EQ(workstation.call(command, {{"id", id}, {"content", "revenue"}})["error"], "Note introuvable");
  }
  platform.set_offline(false);
  // The hidden note still counts as work for its file: this run has to find the platform's copy
  // and delete it.
  EXPECT_EQ(workstation.call("sync_pending_notes"), R"({"success": true, "files": 1, "left": 0})"_json);
  EXPECT_THAT(texts_on_platform(), IsEmpty());
  EXPECT_THAT(cached(), IsEmpty());
}

TEST_F(Notes, WrittenWhileASynchronisationRunsGoOutOnce) {
  // Held at GET, the synchronisation is still reading the list; held at POST, it is already
  // sending "en route". A note added at either point must not be missed or posted twice.
  for (const char* held : {"GET", "POST"}) {
    platform.set_offline(true);
    add("en route");
    platform.set_offline(false);
    auto synchronising = start_held("sync_pending_notes", Json::object(), "/files/f3/notes", held);
    auto adding = start("add_note", {{"fileId", "f3"}, {"content", "nouvelle"}, {"author", "Camille"}});
    std::this_thread::sleep_for(50ms);
    platform.release();
    // `add_note` replies once its own note is sent, even when another synchronisation was running.
    EXPECT_EQ(adding.get().value()["sent"], true) << held;
    synchronising.wait();
    EXPECT_THAT(texts_on_platform(), testing::UnorderedElementsAre("en route", "nouvelle")) << held;
    EXPECT_EQ(cached().size(), 2U) << held;
    platform.edit([](Json& state) { state["notes"].clear(); });
    workstation.call("refresh_file_notes", {{"fileId", "f3"}});
  }
}

// One synchronisation at a time, whatever the file; a file that opens meanwhile shows its cached notes.
TEST_F(Notes, OfAnotherFileWaitForASynchronisationButItsDetailsDoNot) {
  add("déjà là");
  // The request held is for f1, so that f3 can wait only because of the synchronisation itself,
  // not its own file.
  auto held = start_held("refresh_file_notes", {{"fileId", "f1"}}, "/files/f1/notes", "GET");
  auto other = start("refresh_file_notes", {{"fileId", "f3"}});
  EXPECT_EQ(other.wait_for(300ms), std::future_status::timeout);

  auto details = start("get_file_details", {{"fileId", "f3"}});
  // Ten seconds is only a ceiling for slow machines: f1 is still held, so details that waited for
  // it would never be ready.
  ASSERT_EQ(details.wait_for(10s), std::future_status::ready);
  const Json opened = details.get().value();
  EXPECT_THAT(opened["warnings"],
              testing::Contains("Notes Orvane indisponibles : version en cache affichée"));
  EXPECT_EQ(opened["notes"][0]["content"], "déjà là");
  EXPECT_EQ(cached()[0]["content"], "déjà là");

  // Still blocked, which proves that the details above were answered during the synchronisation
  // and not after it.
  EXPECT_EQ(other.wait_for(0s), std::future_status::timeout);
  platform.release();
  EXPECT_EQ(held.get().value(), true);
  EXPECT_EQ(other.get().value(), true);
}

TEST_F(Notes, KeepARefusedChangeUntilTheNoteIsGone) {
  const Json edited = add("un")["id"];
  const Json deleted = add("deux")["id"];
  // Without a method the fault strikes both the PUT of the update and the DELETE of the deletion,
  // until it is cleared.
  platform.inject({.path = "/notes/*", .times = sandbox::kAlways, .status = 500});
  const Json refused = {{"success", true}, {"sent", false}, {"refusedStatus", 500}};
  EXPECT_EQ(workstation.call("update_note", {{"id", edited}, {"content", "un bis"}}), refused);
  EXPECT_EQ(workstation.call("delete_note", {{"id", deleted}}), refused);
  // A refusal undoes neither change here: the deleted note stays hidden and the edited one shows
  // its new text.
  ASSERT_EQ(cached().size(), 1U);
  EXPECT_EQ(cached()[0]["content"], "un bis");

  platform.clear_faults();
  platform.edit([](Json& state) { state["notes"].clear(); });
  // Reading a list without these notes settles both waiting changes, since there is nothing left
  // to change or delete.
  EXPECT_EQ(workstation.call("refresh_file_notes", {{"fileId", "f3"}}), true);
  EXPECT_EQ(workstation.call("sync_pending_notes")["files"], 0);
  EXPECT_THAT(cached(), IsEmpty());
}

// The page keeps the text of a change to a note that is no longer there, which the fitter then adds again.
TEST_F(Notes, ChangedAfterTheirDeletionOnThePlatformAreToldGone) {
  const Json id = add("Revoir à 7 jours")["id"];
  platform.edit([](Json& state) { state["notes"].clear(); });

  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", "Revoir demain"}})["error"],
            "Note introuvable");
  // The refused update also drops the cached copy, so the list no longer shows a note that the
  // platform has lost.
  EXPECT_THAT(cached(), IsEmpty());
  EXPECT_THAT(texts_on_platform(), IsEmpty());
}

TEST_F(Notes, ArePrivateForTheStaffAndChangedByTheirAuthorOnly) {
  const Json id = add("de l'opticienne", {{"privateNote", true}})["id"];
  // An optician's request for a private note is not followed: the note comes out public.
  EXPECT_EQ(cached()[0]["public"], true);

  open_file_as(sandbox::kStaff);
  EXPECT_EQ(cached()[0]["mine"], false);
  EXPECT_EQ(workstation.call("update_note", {{"id", id}, {"content", "x"}})["error"],
            "Seul son auteur peut modifier cette note");
  EXPECT_EQ(workstation.call("delete_note", {{"id", id}})["error"],
            "Seul son auteur peut supprimer cette note");
  add("du laboratoire", {{"privateNote", true}});
  // Read in the request itself: the staff's note does leave as private.
  EXPECT_EQ(platform.requests("POST", "/files/f3/notes").back().json()["public"], false);
}

TEST_F(Notes, OfALocalFileNeverLeaveTheWorkstation) {
  // The fixture's own sign-in and readings made requests; cleared here, the count at the end
  // covers this test alone.
  platform.clear_requests();
  Json added = add("ici", {{"fileId", "local_1"}});
  EXPECT_EQ(added["sent"], false);
  // For a local note an update answers `sent` true though no request is made, while the creation
  // above answers false.
  EXPECT_EQ(workstation.call("update_note", {{"id", added["id"]}, {"content", "ici même"}}), sent);
  EXPECT_EQ(workstation.call("send_note_online", {{"id", added["id"]}})["error"],
            "Cette note ne peut pas être envoyée");
  EXPECT_EQ(workstation.call("refresh_file_notes", {{"fileId", "local_1"}}), true);
  EXPECT_EQ(cached("local_1")[0]["content"], "ici même");
  // An id that is neither local nor a valid identifier is rejected before any request could be
  // built from it.
  EXPECT_EQ(workstation.rejection("add_note", {{"fileId", "../x"}, {"content", "a"}, {"author", ""}}),
            "fileId contient des caracteres invalides");
  EXPECT_EQ(platform.requests().size(), 0U);
}

}  // namespace
}  // namespace veltra
