#pragma once

#include "base/clock.h"
#include "base/json.h"

// The made-up people that a new sandbox holds. The wearers are the table of cases.cpp: "w1", "w2"…
// in its order, with the first file "f1", "f2"… and its follow-ups "f1-1", "f1-2"…
namespace veltra::sandbox {

struct User {
  const char* id;  // Their link is "/users/<id>".
  const char* username;
  const char* password;
  const char* account_number;
};

// Camille Rocher, of Optique du Parc (account "a1"), whose practice it is.
constexpr User kOptician{"u1", "camille@optique-du-parc.example", "sandbox", "0000104217"};

// Étienne Vidal, of Lunetterie des Halles (account "a2").
constexpr User kOtherOptician{"u2", "etienne@lunetterie-des-halles.example", "sandbox", "0000208533"};

// Inès Carvalho, of the maker's staff, who has no account and sees every wearer.
constexpr User kStaff{"u3", "ines@tavrelis.example", "sandbox", ""};

constexpr int kOpticianWearers = 25;
constexpr int kOtherOpticianWearers = 3;

struct SampleWearer {
  const char* id;
  const char* file_id;
};

// Léa Béranger, a child in ortho-K: topographies, lenses, prescriber "p1", two public notes and a private
// one, and three follow-ups whose topographies show the treatment.
constexpr SampleWearer kOrthoKChild{"w1", "f1"};

// François Lefèvre: rigid lenses, topographies, and one follow-up without topography.
constexpr SampleWearer kRigidWearer{"w2", "f2"};

// Chloé Noël: soft toric lenses; no topography, follow-up or note.
constexpr SampleWearer kSoftWearer{"w3", "f3"};

// Jérôme Maître: refraction alone; no keratometry, topography or lens.
constexpr SampleWearer kUnfittedWearer{"w4", "f4"};

// Zoé D'Haÿ.
constexpr SampleWearer kWearerWithoutFile{"w5", ""};

// The state of a new sandbox. Visits are dated back from `now`.
Json made_up_practice(Instant now);

// Gives the optician `count` more wearers, without files.
void add_crowd(Json& state, int count, Instant now);

}  // namespace veltra::sandbox
