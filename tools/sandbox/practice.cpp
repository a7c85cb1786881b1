/*
 * Builds the JSON state of a made-up practice by parsing a fixed directory of accounts, users and
 * prescribers, then adding the cases to it one by one. A case becomes a wearer and, if it has
 * visits, a first file with measurements and notes, then a follow-up for each later visit. The
 * functions work on one state passed by reference, and order matters: a case looks up its fitter
 * in the directory, and the fitting precedes the follow-ups because they start as copies of its
 * values.
 */
#include "sandbox/practice.h"

#include <fmt/core.h>

#include <cmath>

#include "sandbox/cases.h"

namespace veltra::sandbox {
namespace {

using namespace std::chrono_literals;

// The three `User` constants supply their own usernames, passwords and account numbers through
// directory(). Only "a0", to which none of them belongs, has its number here.
constexpr const char* kDirectory = R"({
  "accounts": {
    "a0": {"number": "0000000000", "owner": "u0"},
    "a1": {"owner": "u1"},
    "a2": {"owner": "u2"}
  },
  "users": {
    "u0": {"firstName": "Équipe", "lastName": "Tavrelis", "displayName": "Équipe Tavrelis", "account": "a0",
           "role": "tavrelis", "email": "equipe@tavrelis.example", "password": null},
    "u1": {"firstName": "Camille", "lastName": "Rocher", "displayName": "Optique du Parc", "account": "a1",
           "role": "optician", "postalCode": "44000", "locality": "Nantes", "phoneNumber": "02 61 91 40 12",
           "preferences": [{"key": "favor_myopia_control", "scope": null, "value": "favor_myopia_control:true"}]},
    "u2": {"firstName": "Étienne", "lastName": "Vidal", "displayName": "Lunetterie des Halles", "account": "a2",
           "role": "optician", "postalCode": "21000", "locality": "Dijon", "phoneNumber": "03 53 01 27 80",
           "preferences": []},
    "u3": {"firstName": "Inès", "lastName": "Carvalho", "displayName": "Inès Carvalho", "account": null,
           "role": "tavrelis", "preferences": []}
  },
  "prescribers": {
    "p1": {"firstName": "Séverine", "lastName": "Delaunay", "phoneNumber": "02 61 91 55 03", "account": "a1",
           "streetNumber": "14", "streetName": "rue des Tanneurs", "building": "Bâtiment B",
           "complementaryInfo": "Ophtalmologie pédiatrique", "zipCode": "44000", "locality": "Nantes"},
    "p2": {"firstName": "Grégoire", "lastName": "Hamon", "phoneNumber": "02 61 91 18 46", "account": "a1",
           "streetNumber": "3", "streetName": "place du Marché", "zipCode": "44400", "locality": "Rezé"},
    "p3": {"firstName": "Nadia", "lastName": "Ferré", "phoneNumber": "02 61 91 72 29", "account": "a1",
           "streetNumber": "27 bis", "streetName": "avenue des Tilleuls", "zipCode": "44700", "locality": "Orvault"}
  },
  "wearers": {}, "files": {}, "eyes": {}, "lenses": {}, "topographies": {}, "notes": {},
  "accessTokens": {}, "refreshTokens": {}, "tokenLifetime": 300
})";

Json directory() {
  Json state = Json::parse(kDirectory);
  // Other code reads a record's own "id", such as that of a note's author, so each key is copied
  // into its record.
  for (const char* collection : {"accounts", "users", "prescribers"}) {
    for (const auto& record : state[collection].items()) record.value()["id"] = record.key();
  }
  for (const User& user : {kOptician, kOtherOptician, kStaff}) {
    Json& record = state["users"][user.id];
    record.update({{"email", user.username},
                   {"password", user.password},
                   {"preferredLanguage", "fr"},
                   {"country", "France"}});
    // The staff user has a null account, so there is no account record to number.
    if (const auto account = JsonView(record)["account"].text()) {
      state["accounts"][*account]["number"] = user.account_number;
    }
  }
  return state;
}

// In the opening hours of that day.
Instant days_before(Instant now, int days) {
  // The time of day varies with `days` but stays between 8:00 and 16:00. One day back gives 8:00
  // plus 95 minutes, or 9:35; six days give 570 minutes, which wrap to 90, or 9:30.
  return std::chrono::floor<std::chrono::days>(now) - std::chrono::days(days) + 8h + (days * 95min) % 8h;
}

SampleEye eye_of(const Case& story, Side side) {
  return side == Side::Right ? story.right_eye : fellow_eye(story.right_eye);
}

void record_exam(Json& state, const std::string& file_id, Side side, const SampleEye& sample,
                 const std::string& topographer) {
  // The eye must already exist, as add_file leaves it. The updates merge into its values and keep
  // other keys, such as the vertex distance.
  Json& eye = state["eyes"][eye_id(file_id, side)];
  eye["values"].update(refraction_values(sample));
  eye["values"].update(keratometry_values(sample));
  if (!topographer.empty()) add_topography(state, eye, topographer)["cornea"] = sample;
}

void record_fitting(Json& state, const std::string& file_id, const Case& story) {
  for (const Side side : kSides) {
    const SampleEye eye = eye_of(story, side);
    // Refraction alone is recorded only when there is neither a lens design nor a topographer;
    // either one brings keratometry too.
    if (story.design == Design::None && story.topographer.empty()) {
      state["eyes"][eye_id(file_id, side)]["values"].update(refraction_values(eye));
    } else {
      record_exam(state, file_id, side, eye, story.topographer);
    }
    state["lenses"][lens_id(file_id, side)]["values"].update(sample_lens(story.design, eye, side));
  }
}

// Ortho-K does most of its work in the first week. Other lenses leave the cornea as it was.
void record_control(Json& state, const std::string& file_id, const Case& story, int days_worn) {
  if (!is_ortho_k(story.design)) return;
  // One day of wear gives a share of 0.15, seven days 0.69 and thirty days 0.99.
  const double share = 1 - std::exp(-days_worn / 6.0);
  for (const Side side : kSides) {
    // The share applies to the eye as it was before any wear, so corrections do not pile up from
    // one follow-up to the next.
    record_exam(state, file_id, side, moulded(eye_of(story, side), share), story.topographer);
  }
}

// Visits are days before `now`, oldest first: 40 and 33 give a file 40 days old and a follow-up
// after 7 days of wear. The fitter needs an account, since reading a null one as a string throws.
void add_case(Json& state, const Case& story, int number, Instant now) {
  const Json& fitter = state["users"][story.fitter.id];
  const int first_visit = story.visits.empty() ? number : story.visits.front();
  Instant time = days_before(now, first_visit);
  Json& wearer = add_wearer(state, fmt::format("w{}", number), story.person, story.fitter.id,
                            fitter.at("account").get<std::string>(), time);
  if (story.visits.empty()) return;

  const std::string file_id = fmt::format("f{}", number);
  Json& file = add_file(state, file_id, wearer, fitter, time);
  if (!story.prescriber.empty()) file["prescriberId"] = story.prescriber;
  record_fitting(state, file_id, story);
  for (const CaseNote& note : story.notes) {
    // Moving on before each note dates the notes after the file and in their order.
    time += 40min;
    add_note(state, file, state["users"][note.author.id], note.content, time)["public"] = note.is_public;
  }
  for (const int visit : std::span(story.visits).subspan(1)) {
    // Each follow-up copies the first file, not the previous follow-up. `file` is used again after
    // others join its collection, so an insertion must not move existing records.
    const Json& follow_up = add_follow_up(state, file, fitter, days_before(now, visit));
    record_control(state, follow_up.at("id").get<std::string>(), story, first_visit - visit);
  }
}

}  // namespace

Json made_up_practice(Instant now) {
  Json state = directory();
  int number = 0;
  // The position in the table decides the ids, so a case inserted before others would shift
  // constants such as kOrthoKChild to another person.
  for (const Case& story : cases()) add_case(state, story, ++number, now);
  return state;
}

// Their names are those of the cases, shuffled and doubled.
void add_crowd(Json& state, int count, Instant now) {
  const std::size_t names = cases().size();
  const auto account = state["users"][kOptician.id]["account"].get<std::string>();
  for (int i = 0; i < count; ++i) {
    // The index is read like a number in base `names`, so full names draw on three independent
    // positions. With 10 cases, 123 takes the first name at 3 and the last names at 2 and 1. Days
    // stop at 28 to suit every month.
    const Person person{cases()[i % names].person.first_name,
                        cases()[i / names % names].person.last_name + "-" +
                            cases()[i / names / names % names].person.last_name,
                        fmt::format("{}-{:02}-{:02}", 1950 + i % 67, 1 + i % 12, 1 + i % 28)};
    add_wearer(state, next_id(state, "w"), person, kOptician.id, account, days_before(now, 1 + i % 1500));
  }
}

}  // namespace veltra::sandbox
