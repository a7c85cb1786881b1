import { expect, test } from "vitest";
import { emailProblem, mailLink, phoneNumberOf } from "./card";
import { activityText, ageText, birthDateText, elapsed_since } from "./wearer";

test.each([
  ["2015-06-15T00:00:00Z", "15/06/2015", "11 ans"],
  ["2015-06-16", "16/06/2015", "10 ans"],
  ["2025-06-15", "15/06/2025", "1 an"],
  ["2027-01-01", "01/01/2027", ""],
  ["1900-01-01", "01/01/1900", ""],
  ["vers 1980", "vers 1980", ""],
  // Days the calendar does not have are no birth date: neither shown nor aged.
  ["2015-13-45", "", ""],
  ["2015-02-29", "", ""],
  ["2016-02-29", "29/02/2016", "10 ans"],
  [null, "", ""],
])("on 15 June 2026, the birth date %j shows as %j and %j", (birthDate, shown, age) => {
  expect([birthDateText(birthDate), ageText(birthDate, new Date(2026, 5, 15))]).toEqual([shown, age]);
});

test.each([
  [0.9, ""],
  [59, "59 min"],
  [65, "1 h 05"],
  [6 * 60, "6 h"],
  [48 * 60, "2 j"],
])("%d minutes aside read %j", (minutes, text) => {
  expect(elapsed_since(1000, 1000 + minutes * 60_000)).toBe(text);
});

const NOT_AN_ADDRESS = "Pas une adresse e-mail (nom@domaine.fr)";

test.each([
  ["", null, null],
  [" lea.beranger@orange.fr ", null, "mailto:lea.beranger@orange.fr"],
  ["jérôme@exemple.fr", null, "mailto:j%C3%A9r%C3%B4me@exemple.fr"],
  ["a&b?c@exemple.fr", null, "mailto:a%26b%3Fc@exemple.fr"],
  ["lea.beranger", NOT_AN_ADDRESS, null],
  ["lea@orange", NOT_AN_ADDRESS, null],
  ["lea@orange.", NOT_AN_ADDRESS, null],
  ["lea@@orange.fr", NOT_AN_ADDRESS, null],
  ["lea beranger@orange.fr", NOT_AN_ADDRESS, null],
  ["lea@orange.fr, paul@orange.fr", NOT_AN_ADDRESS, null],
  ["06 12 34 56 78", NOT_AN_ADDRESS, null],
  [`${"a".repeat(250)}@b.fr`, "255 caractères : 254 au plus", null],
])("the e-mail %j is refused with %j, and links to %j", (email, problem, link) => {
  expect([emailProblem(email), mailLink(email)]).toEqual([problem, link]);
});

test.each([
  ["06 39 98 00 01", "0639980001"],
  ["06.39.98.00.01", "0639980001"],
  ["+33 6 39 98 00 01", "+33639980001"],
  ["06 39 98 00 01 / 02 40 12 34 56", "0639980001"],
  ["06 39 98 00 01 - 02 40 12 34 56", "0639980001"],
  ["Mère : 06 39 98 00 01, père : 06 55 66 77 88", "0639980001"],
  ["06 39 98 00 01 poste 12", "0639980001"],
  ["0639980001 0655667788", ""],
  ["à demander", ""],
  ["", ""],
])("the card's phone %j is called at %j", (phone, number) => {
  expect(phoneNumberOf(phone)).toBe(number);
});

// In Paris: the cache's UTC time of the last night of 2025 is already in 2026, as the phone's list says.
test.each([
  ["2025-12-31 23:30:00", "Dernière activité le 1 janvier 2026"],
  ["2025-12-31T23:30:00Z", "Dernière activité le 1 janvier 2026"],
  ["2025-12-31T23:30:00", "Dernière activité le 31 décembre 2025"],
  ["2025-12-31", "Dernière activité le 31 décembre 2025"],
  ["hier", ""],
  [null, ""],
])("the last activity %j reads %j", (lastActivity, text) => {
  expect(activityText({ lastActivity })).toBe(text);
});
