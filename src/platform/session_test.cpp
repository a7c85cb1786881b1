/*
 * Pins down, with GoogleTest, how token answers are sorted into tokens, refusals and server
 * faults, when a token stops being usable, and how a session derives its cache keys and inherits a
 * profile. The sessions and HTTP answers are built in memory, so the cases need no server.
 */
#include "platform/session.h"

#include <gtest/gtest.h>

#include "platform/tokens.h"

namespace veltra {
namespace {

TEST(Tokens, TellsARefusalFromAServerFault) {
  // A 403 stays a server fault even with `invalid_grant`, since a refusal takes a 400 or a 401. An
  // `error` that is not text drops out of the message. The nested `more` shows that a key may come
  // back at another depth.
  const struct {
    HttpResponse answer;
    std::string_view outcome;
  } cases[] = {
      {{200, R"({"access_token":"a","expires_in":300,"refresh_token":null,"more":{"more":1}})"}, "a"},
      {{400, R"({"error":"invalid_grant"})"}, "invalid_grant"},
      {{401, R"({"error":"invalid_grant","error_description":"x"})"}, "invalid_grant"},
      {{403, R"({"error":"invalid_grant"})"}, "serveur: HTTP 403 invalid_grant"},
      {{400, R"({"error":7})"}, "serveur: HTTP 400"},
      {{502, "<html>"}, "serveur: HTTP 502"},
      {{200, R"({"expires_in":300})"}, "serveur: reponse token invalide: "},
      {{200, R"({"access_token":"a","expires_in":-1})"}, "serveur: reponse token invalide: "},
      {{200, R"({"access_token":"a","expires_in":1.5})"}, "serveur: reponse token invalide: "},
      {{200, R"({"access_token":"a","access_token":"b","expires_in":1})"},
       "serveur: reponse token invalide: "},
  };
  for (const auto& [answer, outcome] : cases) {
    const TokenResult tokens = read_token_response(answer);
    const std::string text = tokens ? tokens->access_token : tokens.error().technical_text();
    // An outcome that ends in a space is compared as a prefix, so the decoder's own wording is not
    // tested.
    EXPECT_EQ(outcome.ends_with(' ') ? text.substr(0, outcome.size()) : text, outcome) << answer.body;
  }
}

TEST(Tokens, ExpireThirtySecondsEarly) {
  EXPECT_EQ(KeycloakTokenResponse{.expires_in = 300}.expires_at(1000), 1270);
  EXPECT_EQ(KeycloakTokenResponse{.expires_in = 10}.expires_at(1000), 1000);
  // Unclamped, this lifetime would turn negative in the cast to a signed number and give a time
  // before 1000.
  EXPECT_GT(KeycloakTokenResponse{.expires_in = UINT64_MAX}.expires_at(1000), 1000);

  const AuthSession session{.access_token = "a", .expires_at = 1270};
  EXPECT_EQ(session.cached_access_token(Instant(std::chrono::seconds(1269))), "a");
  EXPECT_EQ(session.cached_access_token(Instant(std::chrono::seconds(1270))), std::nullopt);
}

TEST(Session, KeysTheCacheByAccountOrByStaffNameAndNotesByUser) {
  const auto key = [](UserProfile profile) {
    return AuthSession{.username = "Élodie@Lab", .profile = std::move(profile)}.account_key();
  };
  // The first number listed is the key, not the smallest, and an account outranks the staff role.
  EXPECT_EQ(key({.account_numbers = {"9", "1"}, .role = "tavrelis"}), "9");
  EXPECT_EQ(key({.role = "tavrelis"}), "tavrelis:élodie@lab");
  // The role is compared with its case, so this user has neither an account nor the staff role.
  EXPECT_EQ(key({.role = "Tavrelis"}), "");

  // Colleagues of one account write notes each under their own name.
  const auto user = [](const char* username) {
    return AuthSession{.username = username, .profile = {.account_numbers = {"9"}}}.user_key();
  };
  EXPECT_EQ(user("Élodie@Lab"), "élodie@lab");
  EXPECT_NE(user("anne@lab"), user("élodie@lab"));
  EXPECT_EQ(AuthSession{}.user_key(), "");
}

TEST(Session, InheritsAProfileFromTheSameUserOnly) {
  const AuthSession previous{.username = "anne",
                             .profile = {.account_numbers = {"1"}, .first_name = "Anne", .role = "optician"}};
  const auto merged = [&](AuthSession fresh) {
    merge_profile(fresh, previous);
    return std::tuple(fresh.account_key(), fresh.profile.first_name.value_or(""),
                      fresh.profile.role.value_or(""));
  };
  EXPECT_EQ(merged({.username = "ANNE"}), std::tuple("1", "Anne", "optician"));
  // The fresh account number is kept. The first name is not carried over to another account, but
  // the role is.
  EXPECT_EQ(merged({.username = "anne", .profile = {.account_numbers = {"2"}}}),
            std::tuple("2", "", "optician"));
  EXPECT_EQ(merged({.username = "paul"}), std::tuple("", "", ""));
}

}  // namespace
}  // namespace veltra
