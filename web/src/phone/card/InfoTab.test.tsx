import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { expect, test } from "vitest";
import { readCard, type WearerCard } from "@/domain/wearers/card";
import { InfoTab } from "./InfoTab";

function Card({ saved, stored = {} }: { saved: Partial<WearerCard>[]; stored?: object }) {
  const [card, setCard] = useState(readCard(stored));
  return (
    <InfoTab
      card={card}
      edit={(change) => {
        saved.push(change);
        setCard((former) => ({ ...former, ...change }));
      }}
    />
  );
}

test.each([
  ["Sph OD", "35", "Sph OD 35 : entre −30,00 et +30,00"],
  ["Cyl OG", "-12,5", "Cyl OG -12,5 : entre −10,00 et +10,00"],
  ["Axe OD", "190", "Axe OD 190 : entre 0 et 180"],
  ["Add OG", "5", "Add OG 5 : entre 0,00 et 4,00"],
  ["DIV OD", "6", "DIV OD 6 : entre 8,0 et 16,0"],
  ["Sph OG", "abc", "Sph OG abc : pas un nombre"],
  // As the desktop's card and the core take them.
  ["Sph OD", "-2,125", "Sph OD -2,125 : 2 décimales au plus"],
  ["Axe OG", "90,5", "Axe OG 90,5 : pas un nombre entier"],
  ["Sph OD", "7,8.0", "Sph OD 7,8.0 : pas un nombre"],
  ["Cyl OD", "1e0", "Cyl OD 1e0 : pas un nombre"],
  ["DIV OG", "١١٫٥", "DIV OG ١١٫٥ : pas un nombre"],
  // Read as infinity, four hundred digits were told "2 décimales au plus".
  ["Add OD", "1".repeat(400), `Add OD ${"1".repeat(400)} : pas un nombre`],
  ["DIV OD", "11,655", "DIV OD 11,655 : 2 décimales au plus"],
])("the phone's card refuses %s %s with its reason, and saves nothing of it", (field, typed, reason) => {
  const saved: Partial<WearerCard>[] = [];
  render(<Card saved={saved} />);
  const input = screen.getByLabelText(field);
  fireEvent.change(input, { target: { value: typed } });
  expect(screen.getByRole("alert")).toHaveTextContent(reason);
  expect(input).toHaveAttribute("aria-invalid", "true");
  expect(saved).toEqual([]);
});

test("a value within its range is saved as typed, a comma as a point, and a refused one mended is saved", () => {
  const saved: Partial<WearerCard>[] = [];
  render(<Card saved={saved} />);
  const sphere = screen.getByLabelText("Sph OD");
  fireEvent.change(sphere, { target: { value: "-" } });
  fireEvent.change(sphere, { target: { value: "-3,25" } });
  fireEvent.change(screen.getByLabelText("Axe OD"), { target: { value: "181" } });
  fireEvent.change(screen.getByLabelText("Axe OD"), { target: { value: "180" } });
  expect(screen.queryByRole("alert")).toBeNull();
  expect(saved.at(-1)?.refractionOD).toMatchObject({ sphere: "-3.25", axis: "180" });
  // Kept with a point, read with a comma, as every other number of the phone and the desktop's card; a refused
  // text stays as it was typed.
  expect(sphere).toHaveValue("-3,25");
});

test("a refraction kept with a point reads with a comma", () => {
  render(<Card saved={[]} stored={{ refractionOG: { sphere: "-2.5", hvid: "11.8" } }} />);
  expect(screen.getByLabelText("Sph OG")).toHaveValue("-2,5");
  expect(screen.getByLabelText("DIV OG")).toHaveValue("11,8");
});

// "9 0" passed as an axis of 90 and was saved as typed, which the desktop's card read as 9: digits parted by
// a blank are now no number anywhere, and blanks elsewhere are left out of what is saved.
test("digits parted by a blank are refused with the reason, never saved", () => {
  const saved: Partial<WearerCard>[] = [];
  render(<Card saved={saved} />);
  fireEvent.change(screen.getByLabelText("Sph OD"), { target: { value: "−2 5" } });
  expect(screen.getByRole("alert")).toHaveTextContent("Sph OD −2 5 : pas un nombre");
  expect(saved.some((card) => card.refractionOD?.sphere !== undefined)).toBe(false);
});

test.each([
  ["Sph OD", "− 2,25", "sphere", "-2.25"],
  ["DIV OD", " 11,5 ", "hvid", "11.5"],
])("%s typed %j is saved as the number it was taken for", (field, typed, key, text) => {
  const saved: Partial<WearerCard>[] = [];
  render(<Card saved={saved} />);
  fireEvent.change(screen.getByLabelText(field), { target: { value: typed } });
  expect(screen.queryByRole("alert")).toBeNull();
  expect(saved.at(-1)?.refractionOD).toMatchObject({ [key]: text });
});

// A sign or a point alone was saved as the refraction.
test.each(["-", "."])(
  "a lone %s is kept in view while typed, never saved, and refused once left",
  (typed) => {
    const saved: Partial<WearerCard>[] = [];
    render(<Card saved={saved} />);
    const sphere = screen.getByLabelText("Sph OD");
    fireEvent.focus(sphere);
    fireEvent.change(sphere, { target: { value: typed } });
    expect(sphere).toHaveValue(typed);
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.blur(sphere);
    expect(screen.getByRole("alert")).toHaveTextContent(`Sph OD ${typed} : pas un nombre`);
    expect(saved).toEqual([]);
  },
);

test("an e-mail that is no address is refused once the field is left, and saved once it is one", () => {
  const saved: Partial<WearerCard>[] = [];
  render(<Card saved={saved} />);
  const email = screen.getByLabelText("E-mail");
  fireEvent.focus(email);
  fireEvent.change(email, { target: { value: "lea@orange" } });
  expect(screen.queryByRole("alert")).toBeNull();
  fireEvent.blur(email);
  expect(screen.getByRole("alert")).toHaveTextContent("Pas une adresse e-mail (nom@domaine.fr)");
  expect(email).toHaveAttribute("aria-invalid", "true");
  expect(saved).toEqual([]);
  fireEvent.change(email, { target: { value: "lea@orange.fr" } });
  expect(screen.queryByRole("alert")).toBeNull();
  expect(saved).toEqual([{ email: "lea@orange.fr" }]);
});

test.each([
  ["Téléphone", 40, "41 caractères : 40 au plus"],
  ["Praticien référent", 200, "201 caractères : 200 au plus"],
  ["Note libre", 10_000, "10 001 caractères : 10 000 au plus"],
])(
  "the phone's card holds a %s longer than %i characters in view, and saves it once it fits",
  (field, limit, reason) => {
    const saved: Partial<WearerCard>[] = [];
    render(<Card saved={saved} />);
    const input = screen.getByLabelText(field);
    fireEvent.change(input, { target: { value: "é".repeat(limit + 1) } });
    fireEvent.blur(input);
    expect(screen.getByRole("alert")).toHaveTextContent(reason);
    expect(saved).toEqual([]);
    fireEvent.change(input, { target: { value: "é".repeat(limit) } });
    expect(saved).toHaveLength(1);
  },
);
