/*
 * Serves one fixed table of made-up wearers as a read-only span. Each row fills a Case by
 * position, down through its nested person, eye and notes, so a row may stop early and leave the
 * remaining fields to the defaults in the structs. The shortest one gives just a person and a
 * sphere, which leaves its design None and its visits empty. Only the right eye is written out.
 * Visits are ages in days and not dates, so the table itself never goes stale, and each row lists
 * them from the oldest to the newest.
 */
#include "sandbox/cases.h"

namespace veltra::sandbox {

// The vector is a function-local static: the first call builds it, later calls share it, and it
// lives until the program ends, so a returned span stays valid. Values are matched by position
// alone, and most of an eye is plain numbers, so reordering the fields of SampleEye would still
// compile and shift them silently. In the first row 7.8 is the flat radius, 7.68 the steep one,
// and the cone keeps its default; {104, 96, 68, 6} is a first file 104 days ago with follow-ups
// 96, 68 and 6 days ago. To reach a late field such as the fitter, a row must fill every earlier
// one.
std::span<const Case> cases() {
  using enum Design;
  // An eye is: sphere, cylinder, axis, flat K, steep K, eccentricity, addition, iris, pupil, cone.
  // clang-format off
  static const std::vector<Case> kCases{
      {{"Léa", "Béranger", "2015-03-14"}, {-3, -0.5, 175, 7.8, 7.68, 0.52, 0, 11.8, 5.2},
       OrthoKMyopiaControl, {104, 96, 68, 6}, "medmont_6", "p1",
       {{kOptician, "Myopie évolutive : −0,75 D en un an. Pose et retrait acquis, avec l'aide de sa mère."},
        {kStaff, "Géométrie validée. Prévoir une topographie de contrôle après une semaine de port."},
        {kStaff, "Zone optique réduite à la demande du prescripteur.", false}}},
      {{"François", "Lefèvre", "1978-11-02"}, {-5.5, -0.75, 10, 7.9, 7.74, 0.48, 0, 11.6, 3.8},
       Rigid, {340, 312}, "tms_4", "p2",
       {{kOptician, "Porteur de rigides depuis vingt ans. Léger dessèchement à 3 h et 9 h."}}},
      {{"Chloé", "Noël", "1996-07-23"}, {-2.25, -1.25, 170, 7.85, 7.6}, SoftToric, {45}},
      {{"Jérôme", "Maître", "1988-01-30"}, {-2.5, -0.5, 5, 7.75, 7.64}, None, {2}},
      {{"Zoé", "D'Haÿ", "2012-09-08"}, {-1.75, -0.25, 180, 7.7, 7.62}},
      {{"Anaïs", "Côté", "1999-05-17"}, {-4.5, -2.5, 25, 7.55, 7.15, 0.62, 0, 11.8, 4.4, 7},
       Keratoconus, {210, 180, 30}, "oculus_pentacam", "p1",
       {{kOptician, "Kératocône stable depuis le cross-linking. Cône inféro-temporal, plus marqué à droite."},
        {kStaff, "Un léger appui apical est acceptable. Merci de joindre une photo en fluorescéine."}}},
      {{"Gaëtan", "Müller", "2010-12-01"}, {-3.5, -1.75, 5, 7.95, 7.6, 0.55, 0, 12, 5},
       OrthoKToric, {400, 392, 362, 190}, "oculus_keratograph", "p3"},
      {{"Hélène", "Prévost", "1966-04-09"}, {-3.25, -0.5, 95, 7.72, 7.62, 0.45, 2.25, 11.6, 3.2},
       RigidProgressive, {150, 129}, "tms_4", "p2",
       {{kOptician, "Travail sur écran toute la journée : privilégier la vision intermédiaire."}}},
      {{"Noé", "Lemaître", "2014-06-27"}, {-2, -0.25, 180, 7.68, 7.6, 0.5, 0, 11.6, 5.6},
       OrthoKMyopiaControl, {12, 4}, "medmont_6", "p1"},
      {{"Maëlle", "Le Goff", "1991-02-11"}, {-2.75, -0.5, 165, 7.88, 7.76, 0.54},
       OrthoK, {720, 712, 680, 355}, "sirius_phoenix", "p3",
       {{kOptician, "Nageuse en club. Très satisfaite, aucun halo le soir."}}},
      {{"Benoît", "Désiré", "1983-08-19"}, {-1.5, -3, 8, 8.05, 7.48, 0.5, 0, 12}, RigidToric, {88, 60}, "atlas9000", "p2"},
      {{"Thérèse", "Aubry", "1959-10-05"}, {2.25, -0.25, 90, 7.95, 7.9, 0.42, 2.5, 11.4, 3}, SoftMultifocal, {270, 255}},
      {{"Loïc", "Guérin", "2001-03-03"}, {-8.5, 0, 0, 7.6, 7.55}, Soft, {19}, "", "p3"},
      {{"Aïcha", "Benali", "1994-12-24"}, {-4, -0.5, 15, 7.65, 7.54, 0.5, 0, 11.6}, OrthoK, {33, 25}, "tms_5", "p1"},
      {{"Jean-Noël", "de la Brière", "1971-06-15"}, {3.5, -0.75, 100, 8.1, 7.96, 0.46, 1.75, 12, 3.4},
       RigidProgressive, {510}, "tms_4"},
      {{"Éloïse", "Français", "2013-01-21"}, {-1.5, -0.25, 175, 7.82, 7.75, 0.5, 0, 11.8, 5.4}, None, {1}, "medmont_6", "p1",
       {{kOptician, "Les parents hésitent entre l'orthokératologie et des verres freinateurs."}}},
      {{"Théo", "Nguyễn", "2008-09-30"}, {-4.25, -0.75, 180, 7.7, 7.54, 0.56, 0, 11.4, 5},
       OrthoKMyopiaControl, {560, 552, 520, 380, 170}, "oculus_keratograph", "p1"},
      {{"Raphaël", "Cœurderoy", "1986-04-26"}, {-3, -2, 150, 7.7, 7.35, 0.6, 0, 12, 4, 5}, Keratoconus, {64}, "oculus_pentacam", "p2"},
      {{"Inès", "Muñoz", "2003-11-13"}, {-1.25, -1.75, 180, 7.92, 7.57}, SoftToric, {130, 115}},
      {{"André", "Pâris", "1954-02-07"}, {5, -0.5, 85, 8, 7.9, 0.4, 0, 11.4, 2.8}, Rigid, {900, 870, 500}, "ca200", "p3"},
      {{"Océane", "Martin", "1998-08-02"}, {-3.75, 0, 0, 7.78, 7.72}, Soft, {240}},
      {{"Lucas", "Martin", "2011-05-19"}, {-2.5, -0.5, 10, 7.86, 7.75, 0.49, 0, 12, 5.4},
       OrthoKMyopiaControl, {75, 67, 40}, "medmont_6", "p1"},
      {{"Bérénice", "Saint-Étienne", "1969-07-14"}, {-1.75, -0.25, 80, 7.66, 7.6, 0.44, 2, 11.6, 3.2}, SoftMultifocal, {9}, "", "p2"},
      {{"Stéphane", "Ollivier", "1975-03-28"}, {-11, -1, 170, 7.58, 7.4, 0.5, 0, 11.6, 3.6}, Rigid, {175}, "opdscan", "p2"},
      {{"Émile", "Zéphir", ""}, {-0.75}},

      {{"Agnès", "Vasseur", "1981-09-12"}, {-4.25, -0.5, 5, 7.76, 7.65}, Rigid, {58, 30}, "tms_4", "", {}, kOtherOptician},
      {{"Timéo", "Barthélemy", "2013-04-04"}, {-2.25, -0.25, 180, 7.84, 7.77, 0.5, 0, 11.8, 5.2},
       OrthoKMyopiaControl, {21, 13}, "medmont_6", "", {}, kOtherOptician},
      {{"Joëlle", "Quéméner", "1963-12-18"}, {1.5, 0, 0, 7.9, 7.86, 0.45, 2.25}, SoftMultifocal, {140}, "", "", {}, kOtherOptician},
  };
  // clang-format on
  return kCases;
}

}  // namespace veltra::sandbox
