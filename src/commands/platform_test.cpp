/*
 * Drives the program's commands by name through a workstation joined to a sandbox platform, and
 * checks the replies, the requests that reached the platform, the events sent to the pages and the
 * log. A test usually injects a fault or edits the platform's state, calls a command, then
 * compares the whole JSON reply, so an extra or missing field fails it too. Races are staged by
 * starting a command that is held at a given path, acting meanwhile, then releasing it and
 * collecting its result. The fixtures build on one another: one starts signed out, the next signs
 * in, and the last also fills the cache with wearers and their file lists.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <future>
#include <set>

#include "config/saved_credentials.h"
#include "database/topographies.h"
#include "harness/connected.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using sandbox::kAlways;
using sandbox::kOptician;
using sandbox::kOtherOptician;
using sandbox::kStaff;
using sandbox::kTokenPath;
using testing::HasSubstr;
using testing::Not;

// Starts with nobody signed in, so each test chooses who signs in, when, and whether the password
// is to be remembered.
struct SignIn : testing::Test, Connected {
  Json status() { return workstation.call("orvane_auth_status"); }
  // Looks straight into the stored credentials instead of calling `auto_login_saved`, which would
  // sign in or clear them and so change what is being checked.
  bool is_remembered() {
    return load_saved_credentials(workstation.state().config, workstation.host.credentials).has_value();
  }
  // Both sides have to move: the clock makes the workstation see its token as due for renewal, and
  // the platform stops taking the old one. Requests are cleared last, so a later count of grants
  // leaves out the one made by the sign-in itself.
  void let_token_expire() {
    workstation.clock.advance(5min);
    platform.expire_access_tokens();
    platform.clear_requests();
  }
};

TEST_F(SignIn, ShowsTheProfileAndKeepsSecretsOutOfTheJournal) {
  // A space, an accented letter and characters that have a meaning in form encoding: a password
  // sent without proper escaping would reach the platform altered and be refused.
  const std::string password = "mot de passe &=+%é";
  platform.edit([&](Json& state) { state["users"][kOptician.id]["password"] = password; });
  // The helper still sends the fitter's usual password, which the edit above has just replaced, so
  // this is the refusal of a wrong password.
  EXPECT_EQ(sign_in(), R"({"success": false, "error": "Identifiants incorrects",
                           "errorKind": "invalid_credentials"})"_json);

  workstation.call("orvane_login", {{"username", kOptician.username}, {"password", password}});
  EXPECT_EQ(status(), R"({
    "authenticated": true, "username": "camille@optique-du-parc.example", "firstName": "Camille",
    "lastName": "Rocher", "displayName": "Optique du Parc", "accountNumbers": ["0000104217"], "locale": "fr",
    "role": "optician", "tavrelisStaff": false,
    "accounts": [{"number": "0000104217", "name": "Optique du Parc", "address": null, "zipCode": "44000",
                  "city": "Nantes", "country": "France", "phone": "02 61 91 40 12", "fax": null,
                  "email": "camille@optique-du-parc.example", "role": "optician"}],
    "reachable": true, "sessionRefused": false})"_json);
  // The journal is searched for the real values, the password just typed and the token now in use,
  // after both a failed and a successful sign-in have been logged.
  EXPECT_THAT(workstation.log.text(), Not(HasSubstr(password)));
  EXPECT_THAT(workstation.log.text(), Not(HasSubstr(workstation.state().auth.get_valid_token().value())));
}

TEST_F(SignIn, RefusesAnAddressOrPasswordOverItsLengthUnsent) {
  // 243 letters and the 11 characters of "@exemple.fr" make 254, the longest address accepted; one
  // more letter in front gives the 255 of the first refusal.
  const std::string longest_address = std::string(243, 'a') + "@exemple.fr";
  const std::string password(256, 'p');
  const auto sign_in_with = [&](const std::string& username, const std::string& typed) {
    return workstation.call("orvane_login", {{"username", username}, {"password", typed}});
  };
  EXPECT_EQ(sign_in_with("a" + longest_address, password),
            R"x({"success": false, "error": "Email trop long (255 caractères : 254 au plus)"})x"_json);
  // 256 letters and one "é" are told as 257, though "é" takes two bytes in UTF-8: the length is
  // counted in characters, not bytes.
  EXPECT_EQ(sign_in_with(longest_address, password + "é"),
            R"x({"success": false, "error": "Mot de passe trop long (257 caractères : 256 au plus)"})x"_json);
  EXPECT_TRUE(platform.requests("POST", kTokenPath).empty());
  // At the limits the grant is asked for, and refused as any unknown user is.
  EXPECT_EQ(sign_in_with(longest_address, password)["errorKind"], "invalid_credentials");
}

// Saved before the form had its limits, or written into the settings by hand.
TEST_F(SignIn, ForgetsASavedSignInThatTheFormWouldRefuseUnsent) {
  struct Case {
    Credentials saved;
    std::string error;
  };
  // Each case is one over its limit: 244 + 11 = 255 characters for the address, 257 for the
  // password. The other half of each pair is within its limit, so the error can only come from the
  // long one.
  const Case cases[] = {
      {{std::string(244, 'a') + "@exemple.fr", "secret"}, "Email trop long (255 caractères : 254 au plus)"},
      {{kOptician.username, std::string(257, 'p')}, "Mot de passe trop long (257 caractères : 256 au plus)"},
  };
  for (const Case& each : cases) {
    // Written directly to the store, because the sign-in command refuses such values and would
    // never save them.
    ASSERT_TRUE(save_credentials(workstation.state().config, workstation.host.credentials, each.saved));
    workstation.restart();
    platform.clear_requests();
    // The reply says both that something was saved and that it is now gone. The comparison is
    // exact, so an `errorKind` in the reply would fail it.
    Json refused = {{"success", false}, {"hadSaved", true}, {"credentialsCleared", true}};
    refused["error"] = each.error;
    EXPECT_EQ(workstation.call("auto_login_saved"), refused);
    EXPECT_TRUE(platform.requests("POST", kTokenPath).empty());
    EXPECT_FALSE(is_remembered());
  }
}

TEST_F(SignIn, RemembersAPasswordUntilItIsRefused) {
  EXPECT_EQ(workstation.call("auto_login_saved"), R"({"success": false, "hadSaved": false})"_json);
  sign_in(kOptician, /*remember=*/true);
  workstation.restart();

  // An unreachable platform says nothing of the password, so it has to stay saved: the same call
  // succeeds below once the network is back, without anything being typed again.
  platform.set_offline(true);
  EXPECT_EQ(workstation.call("auto_login_saved")["errorKind"], "network");
  EXPECT_EQ(status()["authenticated"], false);
  platform.set_offline(false);
  EXPECT_EQ(workstation.call("auto_login_saved")["username"], kOptician.username);

  // Changed on the platform only, so the saved password is now a wrong one. This refusal, unlike
  // the network failure above, clears it.
  platform.edit([](Json& state) { state["users"][kOptician.id]["password"] = "changed"; });
  EXPECT_EQ(workstation.call("auto_login_saved")["credentialsCleared"], true);
  EXPECT_FALSE(is_remembered());
}

TEST_F(SignIn, APasswordThatCannotBeKeptLeavesTheSignInAndSaysWhy) {
  // Makes the credential store unavailable. Failing to remember must not undo the sign-in, so the
  // reply has `success` true beside `remembered` false, and the reason goes to the log.
  workstation.host.credentials.missing = true;
  const Json reply = sign_in(kOptician, /*remember=*/true);
  EXPECT_EQ(reply["success"], true);
  EXPECT_EQ(reply["remembered"], false);
  EXPECT_EQ(status()["authenticated"], true);
  EXPECT_THAT(workstation.log.text(),
              HasSubstr("Identifiants non enregistres error=\"Erreur keychain: no keyring\""));
  EXPECT_FALSE(is_remembered());

  workstation.host.credentials.missing = false;
  EXPECT_EQ(sign_in(kOptician, /*remember=*/true)["remembered"], true);
  // Signing in without asking to be remembered reports `remembered` false even though the previous
  // sign-in had just been saved.
  EXPECT_EQ(sign_in()["remembered"], false);

  // Another fitter whose password cannot be kept: the next start signs in nobody, not the one saved before.
  sign_in(kOptician, /*remember=*/true);
  workstation.host.credentials.missing = true;
  EXPECT_EQ(sign_in(kOtherOptician, /*remember=*/true)["remembered"], false);
  workstation.restart();
  EXPECT_EQ(workstation.call("auto_login_saved"), R"({"success": false, "hadSaved": false})"_json);
}

TEST_F(SignIn, ForgetsThePasswordWhenAsked) {
  sign_in(kOptician, /*remember=*/true);
  // A sign-in that does not ask to be remembered drops the password saved by the one before it.
  // Signing out, tested below, is the other way to have it forgotten.
  sign_in();
  EXPECT_FALSE(is_remembered());
  sign_in(kOptician, /*remember=*/true);
  workstation.call("orvane_logout");
  EXPECT_FALSE(is_remembered());
}

TEST_F(SignIn, TenCommandsShareOneRefresh) {
  sign_in();
  let_token_expire();
  // The delay keeps the first refresh under way while the other commands find their token expired.
  // With an instant answer they could find the new token already there, and the test would pass
  // without any sharing.
  platform.inject({.path = kTokenPath, .delay = 100ms});

  // All ten are started before any result is awaited; collecting each one inside the first loop
  // would run them one after another.
  std::vector<std::future<Result<Json>>> calls(10);
  for (auto& call : calls) call = start("get_user_preferences");
  for (auto& call : calls) EXPECT_EQ(call.get().value()[0]["key"], "favor_myopia_control");
  // One grant for ten calls. The sign-in's own grant is not in the count, since the requests were
  // cleared when the token was made to expire.
  EXPECT_EQ(platform.requests("POST", kTokenPath).size(), 1U);
  EXPECT_EQ(status()["username"], kOptician.username);
}

TEST_F(SignIn, OnlyARefusedRefreshEndsTheSession) {
  sign_in();
  let_token_expire();
  // The refresh fails because of the server's state, not because the refresh token was turned
  // down. The session and its account key must survive, so that the next command can simply
  // refresh again.
  platform.inject({.path = kTokenPath, .status = 503});
  EXPECT_EQ(workstation.rejection("refresh_profile"),
            "Serveur Orvane indisponible (HTTP 503) — réessayez plus tard");
  EXPECT_EQ(workstation.state().auth.current_account_key(), kOptician.account_number);

  // The refresh can succeed here while the profile read after it fails; the account key known from
  // the earlier profile must not be lost for that.
  platform.inject({.path = "/me", .status = 500});
  workstation.call("get_user_preferences");
  EXPECT_EQ(workstation.state().auth.current_account_key(), kOptician.account_number);

  // Gathers the `sessionRefused` flag of every reach event since the start, in order. The list
  // only grows, which is why it is expected first empty, then {true}, then {true, false}.
  const auto session_news = [&] {
    std::vector<Json> news;
    for (const auto& event : workstation.host.events.get())
      if (event.name == "platform-reach")
        news.push_back(parse_json(event.payload_json)->at("sessionRefused"));
    return news;
  };
  EXPECT_EQ(session_news(), std::vector<Json>{});

  let_token_expire();
  // Now the refresh itself is refused, the one failure in this test that ends the session.
  platform.revoke_refresh_tokens();
  EXPECT_EQ(workstation.rejection("refresh_profile"), "Session expirée, veuillez vous reconnecter");
  // The first command after the refusal learns that the session expired; by the second there is no
  // session left, so the message differs.
  EXPECT_EQ(workstation.rejection("refresh_profile"), "Non connecté");
  EXPECT_EQ(workstation.state().auth.current_account_key(), "");
  // The pages, which still show the fitter signed in, are told that the session has ended.
  EXPECT_EQ(session_news(), std::vector<Json>{true});

  sign_in();
  EXPECT_EQ(session_news(), (std::vector<Json>{true, false}));
  EXPECT_EQ(status()["sessionRefused"], false);
}

TEST_F(SignIn, SaysWhetherThePlatformAnsweredItsLastRequest) {
  // Returns the full payload of every reach event so far, so that both the number of announcements
  // and their content can be checked.
  const auto announced = [&] {
    std::vector<Json> reach;
    for (const auto& event : workstation.host.events.get())
      if (event.name == "platform-reach") reach.push_back(*parse_json(event.payload_json));
    return reach;
  };
  sign_in();
  EXPECT_EQ(status()["reachable"], true);
  platform.set_offline(true);
  // Two reads fail in a row but one event is expected below: the pages are told when the state
  // changes, not at each failed request.
  workstation.rejection("get_wearer_details", {{"wearerId", "w1"}});
  workstation.rejection("get_wearer_details", {{"wearerId", "w1"}});
  // Still signed in, but nothing the platform holds can be read now.
  EXPECT_EQ(status()["authenticated"], true);
  EXPECT_EQ(status()["reachable"], false);
  EXPECT_EQ(announced(), std::vector<Json>{R"({"reachable": false, "sessionRefused": false})"_json});

  platform.set_offline(false);
  workstation.call("sync_wearers");
  EXPECT_EQ(status()["reachable"], true);
  // The sync that got an answer adds a second event, the return to reachable. The first one is
  // still in the list, as it accumulates.
  EXPECT_EQ(announced().size(), 2U);
  EXPECT_EQ(announced().back(), R"({"reachable": true, "sessionRefused": false})"_json);
  // A refusal is an answer: the platform is there.
  platform.inject({.path = "/wearers/*", .status = 503});
  workstation.rejection("get_wearer_details", {{"wearerId", "w1"}});
  // A 503 is an error for the command, which is rejected, yet the platform did answer and so still
  // counts as reachable.
  EXPECT_EQ(status()["reachable"], true);
}

TEST_F(SignIn, SigningOutDuringASlowRefreshLeavesTheSessionEmpty) {
  // The status of a signed-out workstation, taken before anyone signs in, is what must be found
  // again when nobody follows the first fitter.
  const Json empty = status();
  // Two moments at which a sign-out can overtake the command: while the new token is being asked
  // for, and while the profile is being read with it. Each is tried with and without another
  // fitter signing in meanwhile.
  for (const char* slow_path : {kTokenPath, "/me"}) {
    for (const bool another_signs_in : {false, true}) {
      sign_in();
      let_token_expire();
      // The command is stopped at the slow request, so the sign-out below is certain to happen in
      // the middle of the refresh, not before or after it.
      auto call = start_held("sync_wearers", Json::object(), slow_path);
      workstation.call("orvane_logout");
      // What the first fitter asked for does not go on under the next one's token.
      if (another_signs_in) sign_in(kOtherOptician);
      // Read before the release, so that anything the late answer writes into the session shows up
      // as a difference afterwards.
      const Json expected = another_signs_in ? status() : empty;
      // Must come before the result is collected: the command cannot finish while its request is
      // held, and `get` would wait for ever.
      platform.release();
      const Result<Json> reply = call.get();
      ASSERT_FALSE(reply.has_value()) << slow_path << " " << reply->dump();
      // The command fails as signed out even when someone else is signed in by then, since it
      // belonged to a session that has ended.
      EXPECT_EQ(reply.error(), "Non connecté");
      EXPECT_EQ(status(), expected) << slow_path;
      workstation.call("orvane_logout");
    }
  }
}

TEST_F(SignIn, ALateProfileGoesToNobodyElse) {
  const Json empty = status();
  for (const char* command : {"orvane_auth_status", "refresh_profile", "sync_wearers"}) {
    for (const bool another_signs_in : {false, true}) {
      // The profile read at sign-in fails, so the session begins without a profile and the command
      // started below has to fetch it. That second read is the one held.
      platform.inject({.path = "/me", .status = 500});
      sign_in();
      auto call = start_held(command, Json::object(), "/me");
      workstation.call("orvane_logout");
      if (another_signs_in) sign_in(kOtherOptician);
      const Json expected = another_signs_in ? status() : empty;
      platform.release();
      const Result<Json> reply = call.get();
      EXPECT_EQ(status(), expected) << command;
      // A sync begun for the first fitter does not go on for the next one.
      if (another_signs_in && command == std::string_view("sync_wearers")) {
        ASSERT_FALSE(reply.has_value()) << reply->dump();
        EXPECT_EQ(reply.error(), "Non connecté");
      }
    }
  }
  // The last round leaves the other fitter signed in after the first one's sync was cut short; a
  // count above zero would mean wearers had been stored under the wrong account.
  EXPECT_EQ(workstation.call("get_wearers_count")["count"], 0);
}

TEST_F(SignIn, AProfileMissedAtSignInIsReadLater) {
  for (const char* command : {"orvane_auth_status", "refresh_profile", "sync_wearers"}) {
    // Each round starts signed out, so the account key found at the end can only come from the
    // command under test.
    workstation.call("orvane_logout");
    platform.inject({.path = "/me", .status = 500});
    // A profile that cannot be read does not fail the sign-in: the token was granted, and the
    // profile is fetched by whichever of these commands comes next.
    EXPECT_EQ(sign_in()["success"], true);
    workstation.call(command);
    EXPECT_EQ(workstation.state().auth.current_account_key(), kOptician.account_number) << command;
  }
}

// Signs in before each test but synchronises nothing, so the wearer cache starts empty and a first
// sync counts every wearer as new.
struct Wearers : testing::Test, Connected {
  Wearers() { sign_in(); }
  Json search(const char* query) { return workstation.call("search_wearers", {{"query", query}}); }
};

TEST_F(Wearers, AreCountedAsNewThenAsUpdatedOrUnchanged) {
  EXPECT_EQ(workstation.call("sync_wearers"),
            R"({"success": true, "count": 25, "new": 25, "updated": 0, "unchanged": 0})"_json);
  // Only w1 gets a later `lastUpdate`, so the second sync must count 1 updated and 24 unchanged,
  // which add up to the same 25.
  platform.edit([](Json& state) { state["wearers"]["w1"]["lastUpdate"] = "2099-01-01T00:00:00Z"; });
  EXPECT_EQ(workstation.call("sync_wearers"),
            R"({"success": true, "count": 25, "new": 0, "updated": 1, "unchanged": 24})"_json);

  // Valid JSON, but without a list of wearers. It is rejected rather than read as an account that
  // has none.
  platform.inject({.path = "/wearers", .body = "{}"});
  EXPECT_EQ(workstation.rejection("sync_wearers"), "Erreur recuperation porteurs");
}

TEST_F(Wearers, AreFoundOfflineByTheirAccountAlone) {
  workstation.call("sync_wearers");
  platform.set_offline(true);
  // The sync needs the platform and fails, while the searches that follow are answered from what
  // the first sync stored.
  EXPECT_EQ(workstation.rejection("sync_wearers"), "Erreur connexion API");
  // Spaces at both ends, no accents, lower case and the last name first still find Léa Béranger:
  // the match depends on none of these.
  EXPECT_EQ(search(" beranger lea ")["wearers"][0]["id"], "w1");
  EXPECT_EQ(search("béranger")["wearers"][0]["ownerName"], nullptr);

  // The network has to be back for the other fitter to sign in at all; the search itself does not
  // need it.
  platform.set_offline(false);
  sign_in(kOtherOptician);
  // An empty query lists whatever the account has, so both the list and `cacheSize` at zero show
  // that the wearers of the first account are neither listed nor counted.
  EXPECT_EQ(search(""), R"({"success": true, "wearers": [], "count": 0, "cacheSize": 0})"_json);

  sign_in(kStaff);
  workstation.call("sync_wearers");
  // Staff see which account a wearer belongs to, whereas the same field was null for the optician
  // above.
  EXPECT_EQ(search("léa béranger")["wearers"][0]["ownerName"], "Optique du Parc");
}

// The worn lenses marked here for one account's wearers are not the next account's to count.
TEST_F(Wearers, WornLensesMarkedForAnotherAccountAreNotListed) {
  workstation.call("sync_wearers");
  // Lists the wearer of each lens marked as worn, one entry per lens, so a duplicate would show as
  // well.
  const auto marked = [&] {
    std::vector<std::string> wearers;
    const Json reply = workstation.call("get_all_current_lenses");
    for (const Json& lens : reply.at("lenses")) {
      wearers.push_back(lens.at("wearerId").get<std::string>());
    }
    return wearers;
  };
  // w1 is listed for this account; "new" was just created and is not listed yet.
  for (const char* wearer : {"w1", "new"}) {
    workstation.call("set_current_lens", {{"wearerId", wearer}, {"side", "OD"}, {"model", "m"}});
  }
  // The order is not fixed, hence the unordered match.
  EXPECT_THAT(marked(), testing::UnorderedElementsAre("w1", "new"));

  workstation.call("orvane_logout");
  // Signed out, only the lens of the wearer known to no account stays listed. That of w1 is
  // hidden, not deleted: it is back at the end, when its own account signs in again.
  EXPECT_THAT(marked(), testing::ElementsAre("new"));
  sign_in(kOtherOptician);
  EXPECT_THAT(marked(), testing::ElementsAre("new"));
  sign_in();
  EXPECT_THAT(marked(), testing::UnorderedElementsAre("w1", "new"));
}

TEST_F(Wearers, ACacheThatCannotBeWrittenIsNotCalledUpToDate) {
  // Overwrites the cache with bytes that are no database. The unnamed stream is closed at the end
  // of the statement, so the file is complete before the restart opens it.
  std::ofstream(database::cache_path(workstation.state().data_dir)) << std::string(4096, 'x');
  workstation.restart();
  sign_in();
  // The platform answered normally, so without this error a sync that stored nothing would look
  // like a success.
  EXPECT_EQ(workstation.rejection("sync_wearers"), "Enregistrement impossible sur le poste");
}

TEST_F(Wearers, ListEachFileThenItsFollowUps) {
  // Five shapes of entry: follow-ups already embedded, one of them without a link; a file with no
  // link; a link that leads nowhere; a `lastFollowUp` that is text instead of a number; and a
  // plain file with one follow-up to read.
  platform.inject({.path = "/wearers/w1", .body = R"({"firstName": "Léa", "_embedded": {"files": [
    {"_links": {"self": {"href": "/files/a"}}, "createdBy": "C", "lastFollowUp": 2, "_embedded": {"followUps": [
      {"followUp": 1}, {"_links": {"self": {"href": "/files/b"}}, "createdAt": "T", "followUp": 2}]}},
    {"lastFollowUp": 1},
    {"_links": {"self": {"href": "/files/unreadable"}}, "lastFollowUp": 1},
    {"_links": {"self": {"href": "/files/f1"}}, "lastFollowUp": "3"},
    {"_links": {"self": {"href": "/files/f2"}}, "lastFollowUp": 1}]}})"});
  Json details = workstation.call("get_wearer_details", {{"wearerId", "w1"}});

  EXPECT_EQ(details["wearer"],
            R"({"id": "w1", "firstName": "Léa", "lastName": null, "birthDate": null})"_json);
  std::vector<std::string> ids;
  // The fallback is "?", so the empty entry expected below is an id really sent as empty text, not
  // one left out.
  for (const JsonView file : details["files"]) ids.push_back(file["id"].text_or("?"));
  // The embedded follow-up without a link is dropped, and the file without one is listed with an
  // empty id. "unreadable" stays although its follow-ups could not be read, and f1 gets none
  // because "3" is not taken as a number.
  EXPECT_THAT(ids, testing::ElementsAre("a", "b", "", "unreadable", "f1", "f2", "f2-1"));
  // The follow-up takes its `lastFollowUp` from its own `followUp` number, 2, and points to its
  // parent. Its missing `createdBy` stays null instead of being borrowed from "a".
  EXPECT_EQ(details["files"][1], R"({"id": "b", "createdAt": "T", "lastUpdate": null, "lastFollowUp": 2,
                                     "createdBy": null, "followUpOf": "a"})"_json);
  // Only "unreadable" and "f2" are asked for: "a" came with its follow-ups, the file without a
  // link has nothing to ask, and f1 has no usable number.
  EXPECT_EQ(platform.requests("GET", "/files/*").size(), 2U);
}

// Each file's follow-ups are read while the others' are; a caller that shows none waits for the wearer alone.
TEST_F(Wearers, ReadTheFollowUpsSideBySideOrNotAtAll) {
  // Served twice, once for each of the two calls below.
  platform.inject({.path = "/wearers/w1", .times = 2, .body = R"({"_embedded": {"files": [
    {"_links": {"self": {"href": "/files/f1"}}, "lastFollowUp": 3},
    {"_links": {"self": {"href": "/files/f2"}}, "lastFollowUp": 1}]}})"});
  // With f1 held, a request for f2 can only arrive if the files are read side by side; read in
  // turn, it would never come and the wait would fail.
  auto reading = start_held("get_wearer_details", {{"wearerId", "w1"}}, "/files/f1", "GET");
  EXPECT_TRUE(platform.wait_for("GET", "/files/f2"));
  platform.release();
  std::vector<std::string> ids;
  const Json details = reading.get().value();
  for (const JsonView file : details["files"]) ids.push_back(file["id"].text_or("?"));
  // The list keeps the wearer's own order, although f2 was free to finish before f1.
  EXPECT_THAT(ids, testing::ElementsAre("f1", "f1-1", "f1-2", "f1-3", "f2", "f2-1"));

  platform.clear_requests();
  const Json alone = workstation.call("get_wearer_details", {{"wearerId", "w1"}, {"followUps", false}});
  EXPECT_EQ(alone["files"].size(), 2U);
  // A single request, that of the wearer. The two files are listed from its answer, without their
  // follow-ups.
  EXPECT_EQ(platform.requests().size(), 1U);
}

TEST_F(Wearers, ThatCannotBeReadAreNotShownWithoutFiles) {
  // In each of these cases the command fails outright: an empty file list would look like a wearer
  // who has no files.
  const auto rejection = [&](const char* id) {
    return workstation.rejection("get_wearer_details", {{"wearerId", id}});
  };
  platform.inject({.path = "/wearers/w1", .body = "<html>"});
  EXPECT_EQ(rejection("w1"), "Réponse Orvane invalide");
  EXPECT_EQ(rejection("unknown"), "Porteur introuvable");
  // Refused by the check on the identifier, before it could become part of a request path.
  EXPECT_EQ(rejection("../me"), "wearerId contient des caracteres invalides");
  platform.set_offline(true);
  EXPECT_EQ(rejection("w1"), "Erreur connexion API");
}

// Signs in through its base, then syncs the wearers and reads the file lists of w1, w2 and w3. The
// files are therefore known to belong to a wearer, but none has been opened yet, so no copy of
// their eyes or lenses exists.
struct Files : Wearers {
  Files() {
    workstation.call("sync_wearers");
    for (const char* id : {"w1", "w2", "w3"}) workstation.call("get_wearer_details", {{"wearerId", id}});
  }
  Json open(const char* id) { return workstation.call("get_file_details", {{"fileId", id}}); }
  // For calls that must be rejected: returns the error text, where `open` returns the reply.
  std::string refusal(const char* id) { return workstation.rejection("get_file_details", {{"fileId", id}}); }
};

TEST_F(Files, ShowEyesUnderThePagesNames) {
  // Without a link to the left eye the reply holds one eye, which lets the whole list be compared
  // at once.
  platform.inject({.path = "/files/f1", .patch = R"({"_links": {"lefteye": null}})"_json});
  platform.inject({.path = "/eyes/*", .body = R"({
    "sphere": -2.5, "cylinder": 0, "refractionAxis": 170, "addition": 1, "kParameter": 7.9,
    "steepKParameter": 7.7, "keratometryAxis": 5, "eccentricity": 0.5, "steepEccentricity": 0.4,
    "visibleIrisDiameterAt30": 11.8, "topographer": "t", "monocularDistantVision": "10/10",
    "monocularNearVision": "P2", "binocularDistantVision": "12/10", "binocularNearVision": "P1.5"})"});
  platform.inject({.path = "/lenses/*", .body = R"({"model": "m", "eye": "right", "parameters": [1]})"});
  platform.inject({.path = "/topographies/*",
                   .body = R"({"header": {"topograph": {"ringNumber": 2}}, "points": [{}, {}]})"});
  Json file = open("f1");

  // The platform's names are mapped to the pages': `refractionAxis` becomes `axis`, `kParameter`
  // becomes `kFlat`, `visibleIrisDiameterAt30` becomes `hvid`. Fields it did not send, such as the
  // pupil diameter, are present as null, and `pointCount` is 2 because two points were sent, empty
  // as they are.
  EXPECT_EQ(file["eyes"], R"([{
    "side": "OD", "sphere": -2.5, "cylinder": 0, "axis": 170, "addition": 1, "kFlat": 7.9, "kSteep": 7.7,
    "keratometryAxis": 5, "eccentricity": 0.5, "steepEccentricity": 0.4, "hvid": 11.8, "pupilDiameter": null,
    "topographer": "t", "distantVision": "10/10", "nearVision": "P2", "binocularDistantVision": "12/10",
    "binocularNearVision": "P1.5", "hasTopography": true,
    "topography": {"ringNumber": 2, "meridianNumber": null, "pointCount": 2},
    "lens": {"model": "m", "type": null, "material": null, "color": null, "parameters": [1]}}])"_json);
  EXPECT_EQ(file["warnings"], Json::array());
  EXPECT_EQ(file["prescriberId"], "p1");
  EXPECT_EQ(file["notes"].size(), 2U);
}

// What a screen draws again after a start, while it reads the wearer afresh: for the user who read it only,
// and only as the platform gave it.
TEST_F(Files, AreKeptWhenAskedForTheUserWhoReadThem) {
  // Both flags are needed: `keep` has no effect on a list read with its follow-ups, as the call
  // for w2 shows.
  const Json kept_args = {{"wearerId", "w1"}, {"followUps", false}, {"keep", true}};
  const Json wearer = workstation.call("get_wearer_details", kept_args);
  const Json file = workstation.call("get_file_details", {{"fileId", "f1"}, {"keep", true}});
  // Read without `keep`, so f2 must be absent from the kept files even though it belongs to the
  // same wearer.
  workstation.call("get_file_details", {{"fileId", "f2"}});
  workstation.call("get_wearer_details", {{"wearerId", "w2"}, {"keep", true}});  // With follow-ups: not kept.
  const Json w3 = workstation.call("get_wearer_details", {{"wearerId", "w3"}});
  ASSERT_FALSE(w3["files"].empty());
  const std::string w3_file = w3["files"][0]["id"].get<std::string>();
  // This first read puts the file in the cache, so that the offline one below is answered from it.
  // That answer asks to be kept but is marked `fromCache`, and so must not be.
  workstation.call("get_file_details", {{"fileId", w3_file}});
  platform.set_offline(true);
  ASSERT_EQ(workstation.call("get_file_details", {{"fileId", w3_file}, {"keep", true}})["fromCache"], true);
  platform.set_offline(false);

  // The kept replies have to outlive the process. They are stored under a user, which is why
  // someone must sign in before they can be found again.
  workstation.restart();
  sign_in();
  platform.clear_requests();
  const Json opening = workstation.call("get_kept_opening", {{"wearerId", "w1"}});
  EXPECT_EQ(opening["wearer"], wearer);
  EXPECT_EQ(opening["files"], Json({{"f1", file}}));
  // f1 is w1's latest file: its page opens on it, with its maps as the cache gives them.
  EXPECT_EQ(opening["latest"], "f1");
  ASSERT_TRUE(opening["topographies"].contains("OD"));
  // Compares each side with what `get_topography_points` gives. Where that has no map, the opening
  // must leave the side out, and both values are then null.
  for (const char* side : {"OD", "OG"}) {
    const Json points = workstation.call("get_topography_points", {{"fileId", "f1"}, {"side", side}});
    EXPECT_EQ(opening["topographies"].value(side, Json()), points["success"] == true ? points : Json())
        << side;
  }
  // Without its maps, for a list whose rows may be opened: the same, less the points.
  Json listed = opening;
  listed["topographies"] = Json::object();
  EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w1"}, {"maps", false}}), listed);
  EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w2"}})["wearer"], nullptr);
  // Checked after three openings and the reads of points: none of them asked the platform for
  // anything since the requests were cleared.
  EXPECT_TRUE(platform.requests().empty());

  // A file answered in part from the cache is not kept, and what was kept of it stays as it was.
  workstation.call("get_wearer_details", {{"wearerId", "w3"}, {"followUps", false}, {"keep", true}});
  // The list of w3 had to be kept first: with no kept wearer the files are not even looked up, and
  // an empty object would prove nothing.
  EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w3"}})["files"], Json::object());

  // Another user finds nothing under the same wearer id, and gets a reply of the same shape with
  // null and empty values rather than an error.
  sign_in(kOtherOptician);
  EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w1"}}),
            R"({"success": true, "wearer": null, "files": {}, "latest": null, "topographies": {}})"_json);

  // What the platform refuses is not drawn again; a read that got no answer leaves the copy.
  sign_in();
  platform.set_offline(true);
  // The outcome is ignored on purpose; what matters is that a read without an answer leaves the
  // kept copy, which the next check confirms.
  std::ignore = workstation.try_call({"get_wearer_details", kept_args});
  platform.set_offline(false);
  ASSERT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w1"}})["wearer"], wearer);
  // Nor does an error of the server's own, or its being too busy, which say nothing of the wearer.
  for (const int status : {503, 429}) {
    platform.inject({.path = "/wearers/w1", .status = status});
    EXPECT_EQ(workstation.rejection("get_wearer_details", kept_args),
              fmt::format("Serveur Orvane indisponible ({})", status));
    EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w1"}})["wearer"], wearer);
  }
  platform.inject({.path = "/files/f1", .status = 404});
  EXPECT_EQ(workstation.rejection("get_file_details", {{"fileId", "f1"}, {"keep", true}}),
            "Dossier introuvable");
  // Forgetting f1 must be checked while the wearer is still kept: once the wearer's reply is gone
  // too, `files` is empty whatever happened to f1.
  EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w1"}})["files"], Json::object());
  platform.inject({.path = "/wearers/w1", .status = 404});
  EXPECT_EQ(workstation.rejection("get_wearer_details", kept_args), "Porteur introuvable");
  EXPECT_EQ(workstation.call("get_kept_opening", {{"wearerId", "w1"}})["wearer"], nullptr);
  EXPECT_EQ(workstation.rejection("get_kept_opening", {{"wearerId", "../w1"}}),
            "wearerId contient des caracteres invalides");
}

TEST_F(Files, ThatBeginTheirSeriesAreReadOnce) {
  // The record names itself as the first of its series. Following that link blindly would fetch
  // the same file a second time.
  platform.inject({.path = "/files/f1", .patch = R"({"_links": {"first": {"href": "/files/f1"}}})"_json});
  // Counted beforehand because the fixture may already have asked for this path; only the
  // difference belongs to the opening.
  const std::size_t before = platform.requests("GET", "/files/f1").size();
  EXPECT_EQ(open("f1")["eyes"].size(), 2U);
  EXPECT_EQ(platform.requests("GET", "/files/f1").size(), before + 1);
}

// The lens and the topography that the file names are asked while its eye is; the first file of its series,
// which would serve only a topography the file does not name, is not read.
TEST_F(Files, AskWhatTheirRecordNamesAtOnce) {
  const std::size_t first_reads = platform.requests("GET", "/files/f1").size();
  // The eye is held, so the lens and the topography can only be seen arriving if they are asked
  // without waiting for it. That is possible because the file's own record names all three.
  auto opening = start_held("get_file_details", {{"fileId", "f1-3"}}, "/eyes/eye-f1-3-right", "GET");
  EXPECT_TRUE(platform.wait_for("GET", "/lenses/lens-f1-3-right"));
  EXPECT_TRUE(platform.wait_for("GET", "/topographies/topo-f1-3-right"));
  platform.release();
  const Json file = opening.get().value();
  // Both eyes use their own topography, so nothing is listed as borrowed.
  EXPECT_EQ(file["topoSources"], Json::object());
  for (const JsonView eye : file["eyes"]) {
    EXPECT_TRUE(eye["lens"]["model"].exists());
    EXPECT_GT(eye["topography"]["pointCount"].integer().value_or(0), 0);
  }
  EXPECT_EQ(platform.requests("GET", "/files/f1").size(), first_reads);
}

// The notes are asked while the record is; so are the eyes and lenses that it named when last read here, of
// which only those that it names again are used.
TEST_F(Files, AskWithTheRecordWhatDoesNotWaitForIt) {
  // Holds the request for the file's record, so whatever reaches the platform before the release
  // cannot depend on the answer to it.
  const auto held_record = [&](const char* id) {
    return start_held("get_file_details", {{"fileId", id}}, fmt::format("/files/{}", id), "GET");
  };
  auto first = held_record("f1");
  EXPECT_TRUE(platform.wait_for("GET", "/files/f1/notes"));
  // At the first opening no record is remembered yet, so the eyes are still unknown and only the
  // notes can go ahead.
  EXPECT_TRUE(platform.requests("GET", "/eyes/*").empty());
  platform.release();
  const Json read = first.get().value();

  auto again = held_record("f1");
  for (const char* path : {"/eyes/eye-f1-right", "/eyes/eye-f1-left", "/lenses/lens-f1-right",
                           "/lenses/lens-f1-left", "/files/f1/notes"}) {
    // Waits for the second request of each path, since the first opening already made one.
    EXPECT_TRUE(platform.wait_for("GET", path, 2)) << path;
  }
  platform.release();
  EXPECT_EQ(again.get().value(), read);

  const Json other_lens = open("f2")["eyes"][0]["lens"];
  // The record now names another lens for the right eye and no left eye, while the remembered one
  // still names the former ones. Those are asked early all the same and must be left out of the
  // reply.
  platform.inject(
      {.path = "/files/f1",
       .patch = R"({"_links": {"rightlens": {"href": "/lenses/lens-f2-right"}, "lefteye": null}})"_json});
  const Json changed = open("f1");
  EXPECT_EQ(changed["eyes"].size(), 1U);
  EXPECT_EQ(changed["eyes"][0]["lens"], other_lens);
  // The right eye is still named by the record, so its measures are unchanged although its lens is
  // another.
  EXPECT_EQ(changed["eyes"][0]["kFlat"], read["eyes"][0]["kFlat"]);
}

// What a record named is asked early for the account that read it alone, and forgotten at sign-out.
TEST_F(Files, AskNothingEarlyForAnotherSession) {
  open("f1");
  sign_in(kOtherOptician);
  platform.clear_requests();
  EXPECT_EQ(refusal("f1"), "Dossier introuvable");
  // The other account cannot read f1. Requests for its eyes would mean that the names remembered
  // for the first account had been used.
  EXPECT_TRUE(platform.requests("GET", "/eyes/*").empty());
  EXPECT_TRUE(platform.requests("GET", "/lenses/*").empty());

  sign_in();
  open("f1");
  workstation.call("orvane_logout");
  // Records are remembered by account and file id, so the lookup uses the key of the fitter who
  // opened the file.
  EXPECT_FALSE(workstation.state().file_records.recall(kOptician.account_number, "f1"));

  // Nor is a record that comes after the sign-out kept.
  sign_in();
  auto late = start_held("get_file_details", {{"fileId", "f2"}}, "/files/f2", "GET");
  workstation.call("orvane_logout");
  platform.release();
  // Only the end of the command matters, not its result: the check below must run after the late
  // record had its chance to be stored.
  late.wait();
  EXPECT_FALSE(workstation.state().file_records.recall(kOptician.account_number, "f2"));
}

TEST_F(Files, BorrowATopographyAndDownloadItOnce) {
  // f2-1 has no topography of its own and takes both sides from f2; `topoSources` gives, for each
  // side, the file it was taken from.
  EXPECT_EQ(open("f2-1")["topoSources"], R"({"OD": "f2", "OG": "f2"})"_json);
  EXPECT_EQ(open("f2")["topoSources"], Json::object());
  // Two files opened, but one download per side: f2 finds in the cache what was fetched for f2-1.
  EXPECT_EQ(platform.requests("GET", "/topographies/*").size(), 2U);

  // Records by hand that the left topography of f3 comes from f2. The right side has no origin, so
  // its eye must not carry `hasTopography` at all, not even as false.
  database::set_file_topo_origin(workstation.state().db, "f3", {{"OG", "f2"}});
  Json imported = open("f3");
  EXPECT_EQ(imported["topoSources"], R"({"OG": "f2"})"_json);
  EXPECT_FALSE(imported["eyes"][0].contains("hasTopography"));
}

// The copy says why it is shown: the platform out of reach only when it did not answer.
TEST_F(Files, AlreadySeenOpenFromTheCacheUnlessRefused) {
  // This read fills the cache, and its values are what each copy below is compared with.
  Json live = open("f1");
  const struct {
    sandbox::Fault fault;
    const char* error;
    const char* warning;
  } outages[] = {
      {{.times = kAlways, .cut = true},
       "Erreur connexion",
       "Orvane injoignable : données en cache affichées"},
      {{.times = kAlways, .status = 504},
       "Serveur Orvane indisponible (504)",
       "Orvane injoignable : données en cache affichées"},
      {{.times = kAlways, .status = 500},
       "Serveur Orvane indisponible (500)",
       "Orvane a répondu par une erreur (500) : données en cache affichées"},
      {{.times = kAlways, .status = 429},
       "Serveur Orvane indisponible (429)",
       "Orvane a répondu par une erreur (429) : données en cache affichées"},
      {{.times = kAlways, .body = "<html>"},
       "Réponse Orvane invalide",
       "Réponse Orvane invalide : données en cache affichées"},
  };
  // A cut connection and a 504 are told as out of reach; a 500 and a 429 as an error the platform
  // answered with; an unreadable body as an invalid answer.
  for (const auto& [fault, error, warning] : outages) {
    platform.inject(fault);
    Json cached = open("f1");
    EXPECT_EQ(cached["warnings"], Json{warning}) << error;
    EXPECT_EQ(cached["fromCache"], true);
    EXPECT_EQ(cached["notes"], live["notes"]);
    // One value each from an eye, a topography and a lens, on both sides, to show that the copy
    // holds every kind of part.
    for (const char* value : {"/eyes/1/kFlat", "/eyes/0/topography", "/eyes/1/lens/parameters"}) {
      EXPECT_EQ(cached.at(Json::json_pointer(value)), live.at(Json::json_pointer(value))) << value;
    }
    // f2 was listed with its wearer but never opened, so there is no copy to show and the error
    // itself comes back.
    EXPECT_EQ(refusal("f2"), error);
    platform.clear_faults();
  }
  platform.inject({.path = "/files/f1", .status = 404});
  // A 404 is a refusal, not an outage: the file is rejected even though a full copy is in the
  // cache.
  EXPECT_EQ(refusal("f1"), "Dossier introuvable");
}

// Without a token the copy says why there is none: a fitter whose sign-in lapsed is not sent to the network.
TEST_F(Files, AlreadySeenOpenFromTheCacheWithoutAToken) {
  const struct {
    sandbox::Fault grant;
    const char* warning;
  } lapses[] = {
      {{.path = kTokenPath, .patch = R"({"refresh_token": null})"_json},
       "Non connecté : données en cache affichées"},
      {{.path = kTokenPath, .skip = 1, .times = kAlways, .status = 503},
       "Serveur Orvane indisponible (HTTP 503) — réessayez plus tard : données en cache affichées"},
      {{.path = kTokenPath, .skip = 1, .times = kAlways, .cut = true},
       "Serveur Orvane injoignable — vérifiez votre connexion : données en cache affichées"},
  };
  // The three grants fail in different ways: the first gives no refresh token, so nothing can be
  // renewed; the other two let the sign-in through with `skip` and then fail each refresh, by an
  // error or by a cut.
  for (const auto& [grant, warning] : lapses) {
    // Injected before signing in, because the first case alters the grant of the sign-in itself.
    platform.inject(grant);
    sign_in();
    open("f1");
    workstation.clock.advance(5min);
    platform.expire_access_tokens();
    const Json cached = open("f1");
    EXPECT_EQ(cached["warnings"], Json{warning});
    EXPECT_EQ(cached["fromCache"], true);
    // Otherwise the permanent faults would also hit the next round's sign-in.
    platform.clear_faults();
  }
}

// A token the platform no longer takes, while this workstation holds it good, says nothing of the wearer or
// the file: they are not told missing, and what was kept of them stays.
TEST_F(Files, ATokenRefusedIsNoRefusalOfTheFile) {
  const Json kept_args = {{"wearerId", "w1"}, {"followUps", false}, {"keep", true}};
  const Json wearer = workstation.call("get_wearer_details", kept_args);
  const Json file = workstation.call("get_file_details", {{"fileId", "f1"}, {"keep", true}});
  // Only the platform's side expires and the clock stays put, so the workstation sends the token
  // as good and meets the refusal in the answer instead of refreshing first.
  platform.expire_access_tokens();

  EXPECT_EQ(workstation.rejection("get_wearer_details", kept_args),
            "Session expirée, veuillez vous reconnecter");
  // The file has a copy and opens from it with the reason, while the wearer's read above has none
  // to fall back on and is rejected.
  const Json cached = open("f1");
  EXPECT_EQ(cached["warnings"],
            Json{"Session expirée, veuillez vous reconnecter : données en cache affichées"});
  EXPECT_EQ(cached["fromCache"], true);
  const Json opening = workstation.call("get_kept_opening", {{"wearerId", "w1"}});
  EXPECT_EQ(opening["wearer"], wearer);
  EXPECT_EQ(opening["files"], Json({{"f1", file}}));
  // The sidebar says so too, rather than "Orvane connecté".
  EXPECT_EQ(workstation.call("orvane_auth_status")["sessionRefused"], true);
}

// Offline, a file shows the eyes and lenses that the platform named when it was last read, not earlier ones.
TEST_F(Files, KeptHereAreNotShownToTheNextAccount) {
  const auto notes_of_f1 = [&] { return workstation.call("get_file_notes", {{"fileId", "f1"}})["notes"]; };
  const auto photos_of_f2 = [&] {
    return workstation.call("get_attachments", {{"fileId", "f2"}, {"side", "OD"}})["attachments"];
  };
  open("f1");
  open("f2");
  // One opaque pixel, four bytes in the order red, green, blue, alpha: the smallest image that can
  // be pasted as a photo.
  workstation.host.clipboard_image = RgbaImage{1, 1, "\x10\x20\x30\xFF"};
  workstation.call("paste_clipboard_image", {{"fileId", "f2"}, {"side", "OD"}, {"label", "Fluo"}});
  // The first fitter must really see the notes, the photo and the map, or the empty results
  // checked after the change of account would prove nothing.
  ASSERT_FALSE(notes_of_f1().empty());
  ASSERT_EQ(photos_of_f2().size(), 1U);
  const auto map_of_f1 = [&] {
    return workstation.call("get_topography_points", {{"fileId", "f1"}, {"side", "OD"}})["success"];
  };
  ASSERT_EQ(map_of_f1(), true);
  workstation.call("orvane_logout");
  sign_in(kOtherOptician);
  EXPECT_EQ(notes_of_f1(), Json::array());
  EXPECT_EQ(photos_of_f2(), Json::array());
  EXPECT_EQ(map_of_f1(), false);
  platform.set_offline(true);
  // The copy of f2 made for the first account is not used as a fallback: the other one gets the
  // bare connection error.
  EXPECT_EQ(refusal("f2"), "Erreur connexion");
  EXPECT_EQ(notes_of_f1(), Json::array());
}

TEST_F(Files, OfflineShowNoEyeOrLensThatTheFileNoLongerHas) {
  ASSERT_TRUE(open("f1")["eyes"][0]["lens"].contains("model"));
  // The right eye stays but loses its lens, and the left eye goes entirely, so the two ways a part
  // can disappear are both covered.
  platform.inject({.path = "/files/f1", .patch = R"({"_links": {"rightlens": null, "lefteye": null}})"_json});
  const Json live = open("f1");
  ASSERT_EQ(live["eyes"].size(), 1U);
  ASSERT_FALSE(live["eyes"][0].contains("lens"));
  const Json history = workstation.call("get_wearer_lens_history", {{"wearerId", "w1"}});
  // The lens history is drawn from the same stored data, so the lens dropped by the new record has
  // to leave it as well.
  for (const JsonView lens : history["lenses"]) EXPECT_NE(lens["fileId"].text_or(""), "f1");

  platform.clear_faults();
  platform.inject({.times = kAlways, .cut = true});
  // The copy must match the last live read, one eye without a lens, and not the fuller one stored
  // by the first opening.
  const Json cached = open("f1");
  EXPECT_EQ(cached["fromCache"], true);
  ASSERT_EQ(cached["eyes"].size(), 1U);
  EXPECT_EQ(cached["eyes"][0]["side"], "OD");
  EXPECT_EQ(cached["eyes"][0]["kFlat"], live["eyes"][0]["kFlat"]);
  EXPECT_FALSE(cached["eyes"][0].contains("lens"));
}

// A file that the platform now lists under another wearer has its lenses in that wearer's history alone.
TEST_F(Files, MovedToAnotherWearerLeaveTheFormerOnesLensHistory) {
  open("f1");
  const auto files_in_history = [&](const char* wearer) {
    std::set<std::string> files;
    const Json history = workstation.call("get_wearer_lens_history", {{"wearerId", wearer}});
    for (const JsonView lens : history["lenses"]) files.insert(lens["fileId"].text_or(""));
    return files;
  };
  ASSERT_TRUE(files_in_history("w1").contains("f1"));
  // The platform lists f1 under w2 from now on. Reading w2's list is enough to move it: the file
  // is not opened again.
  platform.inject({.path = "/wearers/w2", .body = R"({"_embedded": {"files": [
    {"_links": {"self": {"href": "/files/f1"}}, "lastFollowUp": 0}]}})"});
  workstation.call("get_wearer_details", {{"wearerId", "w2"}});
  EXPECT_FALSE(files_in_history("w1").contains("f1"));
  EXPECT_TRUE(files_in_history("w2").contains("f1"));
}

TEST_F(Files, LoseOnlyThePartsThatCannotBeRead) {
  platform.inject({.path = "/eyes/*-right", .status = 500});
  platform.inject({.path = "/topographies/*-left", .status = 500});
  platform.inject({.path = "/files/*/notes", .status = 500});
  Json first = open("f1");
  // Nothing of this eye was stored before, so there is no copy to fall back on and it is marked
  // unavailable.
  EXPECT_EQ(first["eyes"][0], R"({"side": "OD", "unavailable": true})"_json);
  EXPECT_EQ(first["eyes"][1]["hasTopography"], true);
  // The eye still says that it has a topography, because its record names one, but carries no
  // summary since the download failed.
  EXPECT_FALSE(first["eyes"][1].contains("topography"));
  EXPECT_EQ(first["warnings"], Json::array({"Œil OD : données Orvane indisponibles (HTTP 500)",
                                            "Notes Orvane indisponibles : version en cache affichée"}));

  // This read goes through whole and fills the cache, so the failures below have something to fall
  // back on.
  Json whole = open("f1");
  // A list where an object is expected: a readable answer of the wrong shape counts as invalid,
  // and the stored eye is shown instead.
  platform.inject({.path = "/eyes/*-left", .body = "[]"});
  platform.inject({.path = "/lenses/*", .status = 500});
  Json patched = open("f1");
  // The lens that could not be read comes from the cache without a warning of its own; the only
  // one expected below is about the left eye.
  EXPECT_EQ(patched["eyes"][0]["lens"].at("model"), whole["eyes"][0]["lens"]["model"]);
  EXPECT_EQ(patched["eyes"][1]["fromCache"], true);
  EXPECT_EQ(patched["warnings"], Json{"Œil OG : réponse Orvane invalide, données en cache affichées"});
}

// An eye the platform turned down is not told as out of reach: it carries the status it was refused with.
TEST_F(Files, FromTheCacheSayWhetherThePlatformRefusedThem) {
  open("f1");
  const struct {
    sandbox::Fault fault;
    Json refused;
    const char* warning;
  } failures[] = {
      {{.path = "/eyes/*-left", .status = 403},
       403,
       "Œil OG : Orvane l'a refusé (erreur 403), données en cache affichées"},
      {{.path = "/eyes/*-left", .status = 409},
       409,
       "Œil OG : Orvane l'a refusé (erreur 409), données en cache affichées"},
      {{.path = "/eyes/*-left", .status = 502},
       nullptr,
       "Œil OG : Orvane injoignable (HTTP 502), données en cache affichées"},
      {{.path = "/eyes/*-left", .times = kAlways, .cut = true},
       nullptr,
       "Œil OG : Orvane injoignable (erreur réseau), données en cache affichées"},
  };
  // A 403 and a 409 are refusals and leave their status on the eye; a 502 and a cut connection
  // count as out of reach and leave none.
  for (const auto& [fault, refused, warning] : failures) {
    platform.inject(fault);
    Json details = open("f1");
    platform.clear_faults();
    EXPECT_EQ(details["eyes"][1]["fromCache"], true) << warning;
    // A missing field reads as null here, which is how the two outages expect it.
    EXPECT_EQ(details["eyes"][1].value("refusedStatus", Json()), refused) << warning;
    EXPECT_FALSE(details["eyes"][0].contains("refusedStatus"));
    EXPECT_EQ(details["warnings"], Json{warning});
  }
}

using Directory = Wearers;

TEST_F(Directory, GivesAPrescriber) {
  const auto prescriber = [&](const char* id) {
    return workstation.call("get_prescriber", {{"prescriberId", id}});
  };
  EXPECT_EQ(prescriber("p2")["prescriber"], R"({
    "firstName": "Grégoire", "lastName": "Hamon", "phoneNumber": "02 61 91 18 46", "streetNumber": "3",
    "streetName": "place du Marché", "building": null, "complementaryInfo": null, "zipCode": "44400",
    "locality": "Rezé"})"_json);
  // An unknown prescriber gives an ordinary reply with `success` false, not a rejected command as
  // for a wearer or a file.
  EXPECT_EQ(prescriber("unknown"), R"({"success": false, "error": "HTTP 404"})"_json);
}

TEST_F(Directory, SearchesAccounts) {
  const auto found = [&](const std::string& query) {
    return workstation.call("search_accounts", {{"query", query}})["accounts"];
  };
  sign_in(kStaff);
  // The spaces around the query are no obstacle, and the account is found although the word
  // appears in none of the three fields returned.
  EXPECT_EQ(found(" étienne "),
            R"([{"href": "/accounts/a2", "number": "0000208533", "name": "Lunetterie des Halles"}])"_json);
  // One query that holds separators, one that is a single letter once trimmed, and one of 101
  // characters. All three give an empty list, not an error.
  for (const std::string& query : {std::string("a&q=b"), std::string(" é "), std::string(101, 'e')}) {
    EXPECT_EQ(found(query), Json::array());
  }
  // The last search to reach the platform is the first of the three, so the short and the long
  // query were never sent. Its "&" and "=" arrived inside the value of `q` instead of starting a
  // second parameter.
  EXPECT_EQ(platform.requests("GET", "/accounts").back().query, (Fields{{"q", "a&q=b"}}));
}

}  // namespace
}  // namespace veltra
