import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test, vi } from "vitest";
import type { NewCalcDraft } from "@/domain/calculation";
import { blankWearerDraft } from "@/domain/intake";
import { BLANK_REFRACTION } from "@/domain/lens";
import { NewCalculationDialog } from "@/features/fitting";
import { NewWearerDialog } from "./NewWearerDialog";

// No exam on this workstation: the picker has nothing to offer.
vi.mock("@/features/import", () => ({
  useImportState: () => ({ patients: [], previews: new Map(), importable: new Set() }),
  useSources: () => ({ scanning: false }),
  ExamPicker: () => null,
}));

function openDialog() {
  const onCreate = vi.fn();
  function Harness() {
    const [draft, setDraft] = useState(blankWearerDraft({ lastName: "Martin", firstName: "Léo" }));
    return (
      <NewWearerDialog
        {...{ draft, onCreate }}
        onChange={setDraft}
        onClose={vi.fn()}
        phase={null}
        needsAccount={false}
      />
    );
  }
  render(<Harness />);
  return onCreate;
}

const create = () => screen.getByRole<HTMLButtonElement>("button", { name: "Créer et calculer" });

test.each([
  ["Sph OD", "abc", "Sph OD abc : pas un nombre"],
  ["Cyl OG", "-99", "Cyl OG −99,00 : entre −10,00 et +10,00"],
  ["Axe OD", "400", "Axe OD 400 : entre 0 et 180"],
  // The core keeps an iris of 8 to 15 mm in a wearer's refraction.
  ["DIV 30° OD", "15,5", "DIV 30° OD 15,5 : entre 8,0 et 15,0"],
  ["Excentricité méridien serré OG", "9", "Excentricité méridien serré OG 9,00 : entre −1,50 et 2,00"],
])("a new wearer is not created while %s holds %s", async (name, typed, title) => {
  const onCreate = openDialog();
  const field = screen.getByLabelText(name);
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveAttribute("aria-invalid", "true");
  // Each button that it holds back says why.
  for (const name of ["Créer et calculer", "Créer le porteur", "Créer et saisir les lentilles"])
    expect(screen.getByRole("button", { name })).toMatchObject({ disabled: true, title });

  fireEvent.change(field, { target: { value: "" } });
  await userEvent.click(create());
  expect(onCreate).toHaveBeenCalledWith("calc");
});

test.each([
  ["32", "13", "2012", "Date de naissance impossible : 32/13/2012"],
  ["31", "12", String(new Date().getFullYear() + 1), "Date de naissance à venir : 31/12/"],
])("a birth date of %s/%s/%s keeps every button from creating", async (day, month, year, problem) => {
  openDialog();
  await userEvent.type(screen.getByLabelText("Jour"), `${day}${month}${year}`);
  expect(screen.getByLabelText("Année")).toHaveValue(year);
  expect(screen.getByText(new RegExp(`^${problem}`))).toBeInTheDocument();
  expect(create().title).toMatch(new RegExp(`^${problem}`));
  for (const name of ["Créer et calculer", "Créer le porteur", "Créer et saisir les lentilles"])
    expect(screen.getByRole("button", { name })).toBeDisabled();
});

test("a whole birth date pasted into the day fills the three parts", async () => {
  openDialog();
  await userEvent.click(screen.getByLabelText("Jour"));
  await userEvent.paste("05/03/1980");
  expect(["Jour", "Mois", "Année"].map((name) => screen.getByLabelText(name))).toMatchObject([
    { value: "05" },
    { value: "03" },
    { value: "1980" },
  ]);
  expect(create()).toBeEnabled();
});

test.each([
  ["Nom", "D".repeat(101), "Nom trop long : 100 caractères au plus, une lettre accentuée en compte deux"],
  // 51 letters, 102 bytes as the platform counts them.
  [
    "Prénom",
    "é".repeat(51),
    "Prénom trop long : 100 caractères au plus, une lettre accentuée en compte deux",
  ],
  ["Nom", "<b>Martin</b>", "Nom : les signes < et > ne sont pas acceptés"],
])(
  "a %s that the platform would refuse is told beside its field, and no button creates",
  (label, typed, problem) => {
    const onCreate = openDialog();
    const field = screen.getByLabelText(label);
    fireEvent.change(field, { target: { value: typed } });
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByRole("alert")).toHaveTextContent(problem);
    for (const name of ["Créer et calculer", "Créer le porteur", "Créer et saisir les lentilles"])
      expect(screen.getByRole("button", { name })).toMatchObject({ disabled: true, title: problem });
    fireEvent.click(create());
    expect(onCreate).not.toHaveBeenCalled();
  },
);

test("a steep K flatter than the flat one keeps every button from creating, with the eye and the reason", () => {
  const onCreate = openDialog();
  fireEvent.change(screen.getByLabelText("Kf OD"), { target: { value: "7,5" } });
  fireEvent.change(screen.getByLabelText("Ks OD"), { target: { value: "7,8" } });
  const reason =
    "OD : Ks (7,80) doit être inférieur ou égal à Kf (7,50) : en mm, le méridien serré est le plus cambré.";
  for (const name of ["Créer et calculer", "Créer le porteur", "Créer et saisir les lentilles"])
    expect(screen.getByRole("button", { name })).toMatchObject({ disabled: true, title: reason });
  fireEvent.click(screen.getByRole("button", { name: "Créer le porteur" }));
  expect(onCreate).not.toHaveBeenCalled();

  fireEvent.change(screen.getByLabelText("Ks OD"), { target: { value: "7,4" } });
  expect(create()).toBeEnabled();
});

// It read 11,5, where an ortho-K lens calculated on the empty field takes the average eye's 11,6.
test("the iris diameter left empty shows the one the lenses are calculated with", () => {
  openDialog();
  for (const side of ["OD", "OG"])
    expect(screen.getByLabelText(`DIV 30° ${side}`)).toHaveAttribute("placeholder", "11,6");
});

test("the steep eccentricity left empty shows the flat one it takes, with its decimals", () => {
  openDialog();
  const steep = () => screen.getByLabelText("Excentricité méridien serré OD");
  expect(steep()).toHaveAttribute("placeholder", "0,50");
  fireEvent.change(screen.getByLabelText("Excentricité méridien plat OD"), { target: { value: "0,455" } });
  expect(steep()).toHaveAttribute("placeholder", "0,455");
});

test("a name of 50 accented letters, 100 bytes, is taken", () => {
  openDialog();
  fireEvent.change(screen.getByLabelText("Prénom"), { target: { value: "é".repeat(50) } });
  expect(screen.queryByRole("alert")).toBeNull();
  expect(create()).toBeEnabled();
});

function openNewCalculation(start: Partial<NewCalcDraft> = {}) {
  const onContinue = vi.fn();
  function Harness() {
    const [draft, setDraft] = useState<NewCalcDraft>({
      ...blankWearerDraft(),
      wearerId: "w1",
      lastName: "Martin",
      firstName: "Léo",
      source: null,
      ...start,
    });
    return (
      <NewCalculationDialog
        {...{ draft, onContinue }}
        onChange={setDraft}
        reading={false}
        onManual={vi.fn()}
        onClose={vi.fn()}
      />
    );
  }
  render(<Harness />);
  return onContinue;
}

test.each([
  [{ "Axe K OD": "400" }, "Axe K OD 400 : entre 0 et 180"],
  [{ "Axe K OG": "12,5" }, "Axe K OG 12,5 : pas un nombre entier"],
  // Taken here, the next step refused it.
  [{ "DIV 30° OD": "15,5" }, "DIV 30° OD 15,5 : entre 8,0 et 15,0"],
  // Filed transposed, +29.00 (+5.00) 90° is +34.00 (−5.00) 0°: the platform file would lose the sphere.
  [
    { "Sph OD": "29", "Cyl OD": "5", "Axe OD": "90" },
    "OD : Sph +29,00 et Cyl +5,00 s'enregistrent transposés en +34,00 (−5,00) : la sphère doit rester entre −30,00 et +30,00.",
  ],
])("a new calculation does not go on with %o, which its form refuses", async (typed, reason) => {
  const onContinue = openNewCalculation();
  for (const [name, value] of Object.entries(typed))
    fireEvent.change(screen.getByLabelText(name), { target: { value } });
  const next = screen.getByRole<HTMLButtonElement>("button", { name: "Continuer" });
  expect([next.disabled, next.title]).toEqual([true, reason]);
  await userEvent.click(next);
  expect(onContinue).not.toHaveBeenCalled();
});

// The core files an iris diameter with whatever decimals it was typed: a file made before the form took it to the
// hundredth may keep 11,834 mm.
test("a new calculation goes on with the iris diameter of its file however fine, and refuses one typed finer", async () => {
  const onContinue = openNewCalculation({
    od: { ...BLANK_REFRACTION, hvid: "11.834" },
    source: { fileId: "f1", label: "dossier du 3 mars" },
  });
  const iris = screen.getByLabelText("DIV 30° OD");
  expect(iris).toHaveValue("11,834");
  expect(screen.queryByRole("alert")).toBeNull();
  await userEvent.click(screen.getByRole("button", { name: "Continuer" }));
  expect(onContinue).toHaveBeenCalledTimes(1);

  fireEvent.change(iris, { target: { value: "11,835" } });
  const next = screen.getByRole<HTMLButtonElement>("button", { name: "Continuer" });
  expect([next.disabled, next.title]).toEqual([true, "DIV 30° OD 11,835 : 2 décimales au plus"]);
});

test("a new calculation goes on with a plus cylinder whose transposed sphere stays within range", async () => {
  const onContinue = openNewCalculation();
  for (const [name, value] of Object.entries({ "Sph OD": "25", "Cyl OD": "5", "Axe OD": "90" }))
    fireEvent.change(screen.getByLabelText(name), { target: { value } });
  expect(screen.queryByRole("alert")).toBeNull();
  await userEvent.click(screen.getByRole("button", { name: "Continuer" }));
  expect(onContinue).toHaveBeenCalledTimes(1);
});

test.each([
  // Filed transposed: +29.00 (+5.00) 90° is +34.00 (−5.00) 0°, beyond the +30.00 that a sphere may be.
  [
    "29",
    "5",
    "OD : Sph +29,00 et Cyl +5,00 s'enregistrent transposés en +34,00 (−5,00) : la sphère doit rester entre −30,00 et +30,00.",
  ],
  ["25", "5", null],
  ["-30", "10", null],
])(
  "a new wearer with Sph %s and Cyl +%s on OD is refused at the form, or created",
  async (sphere, cylinder, reason) => {
    const onCreate = openDialog();
    fireEvent.change(screen.getByLabelText("Sph OD"), { target: { value: sphere } });
    fireEvent.change(screen.getByLabelText("Cyl OD"), { target: { value: cylinder } });
    fireEvent.change(screen.getByLabelText("Axe OD"), { target: { value: "90" } });
    if (reason) expect(screen.getByRole("alert")).toHaveTextContent(reason);
    else expect(screen.queryByRole("alert")).toBeNull();
    for (const name of ["Créer et calculer", "Créer le porteur", "Créer et saisir les lentilles"])
      expect(screen.getByRole("button", { name })).toMatchObject({
        disabled: reason !== null,
        title: reason ?? expect.any(String),
      });
    await userEvent.click(screen.getByRole("button", { name: "Créer le porteur" }));
    expect(onCreate).toHaveBeenCalledTimes(reason === null ? 1 : 0);
  },
);
