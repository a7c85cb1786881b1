import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test, vi } from "vitest";
import { PARAM, parameter_label, parameterList, VANTOR_K } from "@/domain/lens";
import { CalculationDialog, type CalculationDialogProps } from "./calculation/CalculationDialog";
import { parameterMarks } from "./eye-card/parameter-marks";
import { FreeEntryDialog } from "./free-entry/FreeEntryDialog";

const MYOPE = { sphere: -3, kFlat: 7.8, kSteep: 7.7, keratoAxis: 180, eccentricity: 0.5, hvid: 11.8 };

describe("the calculation dialog", () => {
  function open(props: Partial<CalculationDialogProps>) {
    const onSave = vi.fn();
    const initial = { OD: { measures: MYOPE, family: "rigid" as const } };
    render(
      <CalculationDialog
        wearerName="Noël Chloé"
        context={{}}
        {...{ initial, onSave }}
        onCancel={vi.fn()}
        {...props}
      />,
    );
    return onSave;
  }
  const button = (name: string) => screen.getByRole<HTMLButtonElement>("button", { name });

  test("keeps a Vantor K on the workstation, once its cone is placed", async () => {
    const onSave = open({
      initial: { OD: { measures: MYOPE, model: VANTOR_K } },
      orvane: { withTopos: true },
    });
    expect(screen.queryByLabelText("Créer le dossier sur Orvane")).toBeNull();
    expect(button("Créer le calcul local").disabled).toBe(true);

    await userEvent.click(screen.getByRole("radio", { name: /^Centré/ }));
    await userEvent.click(button("Créer le calcul local"));
    const [results, options] = onSave.mock.calls[0];
    expect(results.OD.lens.parameters).toContainEqual({ name: PARAM.baseCurve, value: 7.85 });
    expect(options.sendToOrvane).toBe(false);
  });

  test("with Ks flatter than Kf on one eye, computes nothing there and saves nothing, topographies or not", async () => {
    const initial = {
      OD: { measures: MYOPE, family: "rigid" as const },
      OG: { measures: { ...MYOPE, kSteep: 7.9 }, model: "lens:rigid:nerio_ds" },
    };
    open({ initial, orvane: { withTopos: true } });
    const reason =
      "Ks (7,90) doit être inférieur ou égal à Kf (7,80) : en mm, le méridien serré est le plus cambré.";
    expect(button("Créer sur Orvane")).toMatchObject({ disabled: true, title: reason });
    expect(screen.getAllByRole("region", { name: "Lentille calculée" })).toHaveLength(1);
    for (const radius of ["Kf (mm) OG", "Ks (mm) OG"])
      expect(screen.getByLabelText(radius)).toHaveAttribute("aria-invalid", "true");
    await userEvent.click(screen.getByLabelText("Créer le dossier sur Orvane"));
    expect(button("Créer le calcul local")).toMatchObject({ disabled: true, title: reason });
  });

  // Exams whose export carries no keratometry, read by the platform itself, were kept from being sent.
  test("sends topographies whose eye has no K to compute a lens with, and saves no lens locally without them", async () => {
    const { kFlat, kSteep, ...withoutK } = MYOPE;
    const initial = { OD: { measures: withoutK, model: "lens:rigid:nerio_ds" } };
    const onSave = open({ initial, orvane: { withTopos: true } });
    expect(screen.getByText("Kératométrie manquante (Kf et Ks).")).toBeVisible();
    await userEvent.click(button("Créer sur Orvane"));
    const [results, options] = onSave.mock.calls[0];
    expect([results.OD.lens, options.sendToOrvane]).toEqual([null, true]);

    await userEvent.click(screen.getByLabelText("Créer le dossier sur Orvane"));
    expect(button("Créer le calcul local")).toMatchObject({
      disabled: true,
      title: "Kératométrie manquante (Kf et Ks).",
    });
  });

  test("unfolds the models that the tree does not propose, without changing the choice", async () => {
    open({});
    const select = screen.getByLabelText<HTMLSelectElement>("Modèle");
    await userEvent.selectOptions(select, within(select).getByText(/^Afficher tous les modèles/));
    expect(select.selectedOptions[0].text).toMatch(/^Choix de Orvane : /);
    expect(select.options).toHaveLength(1 + 24);
  });

  test.each([
    ["an ortho-K eye with one negative e", "orthok", -0.3, null, "La commande est bloquée."],
    ["an ortho-K eye with e 0.25", "orthok", 0.25, null, null],
    ["a rigid eye with one negative e", "rigid", -0.3, 0.4, null],
    ["a rigid eye with both e negative", "rigid", -0.3, -0.2, "La commande est bloquée."],
  ] as const)(
    "%s, even with topographies, blocks saving: %s",
    (_, family, eccentricity, steepEccentricity, blocked) => {
      const measures = { ...MYOPE, eccentricity, steepEccentricity };
      const model = family === "orthok" ? "lens:orthok:vmxm" : "lens:rigid:nerio_vantor";
      open({ initial: { OD: { measures, model } }, orvane: { withTopos: true } });
      const save = button("Créer sur Orvane");
      expect(save.disabled).toBe(blocked !== null);
      expect(save.title).toMatch(blocked ?? /^$/);
      if (eccentricity === 0.25)
        expect(screen.getByText(/inférieure à la norme \(0,30\)/)).toBeInTheDocument();
    },
  );

  test.each([
    ["Sphère OD", "abc", "abc", "Pas un nombre"],
    ["Cylindre OD", "-99", "−99,00", "Entre −15,00 et +15,00"],
    ["Axe (°) OD", "400", "400", "Entre 0 et 180"],
    ["Axe (°) OD", "92,5", "92,5", "Pas un nombre entier"],
    ["Axe K (°) OD", "12,5", "12,5", "Pas un nombre entier"],
    ["Sphère OD", "-2,125", "−2,125", "2 décimales au plus"],
    ["DIV (mm) OD", "99999", "99999,0", "Entre 8,0 et 15,0"],
    ["Kf (mm) OD", "25", "25,00", "Entre 5,00 et 11,00 mm"],
  ])(
    "keeps %s at %s, marked with why, and saves nothing until it is mended",
    async (name, typed, shown, reason) => {
      const onSave = open({ orvane: { withTopos: true } });
      const field = screen.getByLabelText(name);
      fireEvent.change(field, { target: { value: typed } });
      fireEvent.blur(field);
      expect(field).toHaveValue(shown);
      expect(field).toHaveAttribute("aria-invalid", "true");
      expect(field.parentElement).toHaveTextContent(reason);
      expect(screen.queryByRole("region", { name: "Lentille calculée" })).toBeNull();
      expect(screen.getByText(/^Lentille non calculée : /)).toBeInTheDocument();
      const save = button("Créer sur Orvane");
      expect([save.disabled, save.title]).toEqual([true, `${name} ${shown} : ${reason.toLowerCase()}`]);

      // Emptied, Kf is a value that the model needs.
      fireEvent.change(field, { target: { value: name.startsWith("Kf") ? "7,8" : "" } });
      await userEvent.click(save);
      expect(onSave).toHaveBeenCalledTimes(1);
    },
  );

  test("refuses a plus cylinder that would file the sphere past +30,00, and saves nothing", () => {
    open({ initial: { OD: { measures: { ...MYOPE, sphere: 29, cylinder: 5, axis: 90 }, family: "rigid" } } });
    const reason =
      "OD : Sph +29,00 et Cyl +5,00 s'enregistrent transposés en +34,00 (−5,00) : la sphère doit rester entre −30,00 et +30,00.";
    expect(screen.getByText(reason)).toBeVisible();
    expect([button("Créer le calcul local").disabled, button("Créer le calcul local").title]).toEqual([
      true,
      reason,
    ]);
  });

  test("does not send a cylinder that the platform's file would leave out, and keeps it on the workstation", async () => {
    const onSave = open({
      initial: { OD: { measures: { ...MYOPE, cylinder: -12, axis: 90 }, family: "rigid" } },
      orvane: { withTopos: false },
    });
    const send = button("Créer sur Orvane");
    const reason =
      "OD : Cylindre −12,00 : le dossier Orvane le prend de −10,00 à 0,00. Corrigez-le, ou gardez le calcul sur ce poste.";
    expect([send.disabled, send.title]).toEqual([true, reason]);
    await userEvent.click(screen.getByRole("checkbox", { name: "Créer le dossier sur Orvane" }));
    await userEvent.click(button("Créer le calcul local"));
    expect(onSave).toHaveBeenCalledTimes(1);
  });

  // An aperture of −5 mm gave a 8,5 lens, one of 999 mm a 10,5 lens, as if they were eyes.
  test.each([
    ["Ouverture palp. (mm) OD", "999", "999,0", "Entre 3,0 et 16,0"],
    ["Ouverture palp. (mm) OD", "-5", "−5,0", "Entre 3,0 et 16,0"],
    ["Paupière inf. (mm) OD", "99", "+99,0", "Entre −5,0 et +8,0"],
    ["Paupière sup. (mm) OD", "-50", "−50,0", "Entre −5,0 et +8,0"],
  ])(
    "refuses the eyelid biometry %s at %s, and computes and saves no lens on it",
    (name, typed, shown, reason) => {
      const model = "lens:rigid:solance_prog_ds";
      open({ initial: { OD: { measures: { ...MYOPE, addition: 2 }, model } }, initialBiometry: true });
      expect(screen.getByRole("region", { name: "Lentille calculée" })).toBeInTheDocument();
      const field = screen.getByLabelText(name);
      fireEvent.change(field, { target: { value: typed } });
      fireEvent.blur(field);
      expect(field).toHaveValue(shown);
      expect(field.parentElement).toHaveTextContent(reason);
      expect(screen.queryByRole("region", { name: "Lentille calculée" })).toBeNull();
      const save = button("Créer le calcul local");
      expect([save.disabled, save.title]).toEqual([true, `${name} ${shown} : ${reason.toLowerCase()}`]);
    },
  );

  // A myopia ortho-K on a hyperope, or a Zymora rigid on a +4, was saved and sent as the file's lens.
  test.each([
    ["lens:orthok:vmxm", 2, /^M −\d+,?\d* hors fabrication \(de −0,5 à 9\)$/],
    ["lens:rigid:nerio_zym", 4, /^Sph \+?4,?\d* hors fabrication \(de −23 à 3\)$/],
  ])(
    "shows a %s for a sphere of %s that its maker does not make, and saves nothing",
    (model, sphere, value) => {
      open({ initial: { OD: { measures: { ...MYOPE, sphere }, model } }, orvane: { withTopos: false } });
      const lens = screen.getByRole("region", { name: "Lentille calculée" });
      const [, problem] = /^La lentille calculée ne se fabrique pas ainsi : (.*)\.$/.exec(
        within(lens).getByText(/ne se fabrique pas/).textContent ?? "",
      ) ?? [null, ""];
      expect(problem).toMatch(value);
      const save = button("Créer sur Orvane");
      expect([save.disabled, save.title]).toEqual([
        true,
        `La lentille calculée ne se fabrique pas ainsi : ${problem}.`,
      ]);
    },
  );

  test("names the K that the model cannot be computed with, and the range it takes, in the unit chosen", async () => {
    localStorage.setItem("kerato-unit", "D");
    open({ initial: { OD: { measures: { ...MYOPE, kFlat: 10.6, kSteep: 9 }, model: "lens:orthok:vmxm" } } });
    const text = screen.getByRole("alert", { name: "" }).textContent ?? "";
    expect(text).toMatch(
      /^Kf 31,84 D : hors de ce que le calcul de ce modèle accepte \(Kf de \d\d,\d\d D à \d\d,\d\d D\)\.$/,
    );
    expect(button("Créer le calcul local")).toMatchObject({ disabled: true, title: text });
    localStorage.removeItem("kerato-unit");
  });

  test("saves once and cannot be left while it saves", async () => {
    const [onSave, onCancel] = [vi.fn(() => new Promise(() => {})), vi.fn()];
    open({ onSave, onCancel, orvane: { withTopos: false } });
    await userEvent.dblClick(button("Créer sur Orvane"));
    await userEvent.keyboard("{Escape}");
    expect([onSave.mock.calls.length, onCancel.mock.calls.length]).toEqual([1, 0]);
  });
});

/** A free entry being edited, of a NERIO DS on the right eye with these values. */
const renderFreeEntry = (values: Record<string, number>, model = "lens:rigid:nerio_ds", onSave = vi.fn()) =>
  render(
    <FreeEntryDialog
      wearerName="Noël Chloé"
      initial={{ OD: { family: "rigid", model, values } }}
      tavrelis={false}
      wearer={{ child: false, presbyopic: { OD: false, OG: false } }}
      online={false}
      editing
      onCancel={vi.fn()}
      onSave={onSave}
    />,
  );

test("a free entry is not saved while a parameter holds what is no number", async () => {
  renderFreeEntry({ [PARAM.baseCurve]: 7.8, [PARAM.totalDiameter]: 9.5, [PARAM.sphere]: -2 });
  const save = screen.getByRole<HTMLButtonElement>("button", { name: "Enregistrer" });
  expect(save.disabled).toBe(false);
  const baseCurve = screen.getByRole("textbox", { name: /^r0/ });
  fireEvent.change(baseCurve, { target: { value: "7,8O" } });
  fireEvent.blur(baseCurve);
  expect(baseCurve).toHaveValue("7,8O");
  expect([save.disabled, save.title]).toEqual([true, "r0 OD 7,8O : pas un nombre"]);
});

// A NERIO DS is made with r0 from 6,90 to 8,90 mm. What is pasted or typed reaches the saved entry only as a
// number within that range; anything else holds "Enregistrer" back with the field's reason.
test.each([
  [" \t+7,80\t", 7.8],
  ["7.8", 7.8],
  ["8,90", 8.9],
  ["6,89", "Entre 6,90 et 8,90"],
  ["8,91", "Entre 6,90 et 8,90"],
  ["7e0", "Pas un nombre"],
  ["1e1", "Pas un nombre"],
  ["7,8.0", "Pas un nombre"],
  ["Infinity", "Pas un nombre"],
  ["NaN", "Pas un nombre"],
  ["−", "Pas un nombre"],
  ["７,８", "Pas un nombre"],
  ["٧٫٨", "Pas un nombre"],
  ["1".repeat(400), "Pas un nombre"],
])("a free entry's r0 typed %j is saved as, or refused with, %s", async (typed, outcome) => {
  const onSave = vi.fn();
  renderFreeEntry(
    { [PARAM.baseCurve]: 7.6, [PARAM.totalDiameter]: 9.5, [PARAM.sphere]: -2 },
    undefined,
    onSave,
  );
  const baseCurve = screen.getByRole("textbox", { name: /^r0/ });
  fireEvent.change(baseCurve, { target: { value: typed } });
  fireEvent.blur(baseCurve);
  const save = screen.getByRole<HTMLButtonElement>("button", { name: "Enregistrer" });
  if (typeof outcome === "string") {
    expect(baseCurve).toHaveValue(typed);
    expect(screen.getByText(outcome)).toBeInTheDocument();
    expect(save.disabled).toBe(true);
    return;
  }
  await userEvent.click(save);
  expect(onSave.mock.calls[0][0].OD.values[PARAM.baseCurve]).toBe(outcome);
});

// Written on the order to the hundredth, and its axes in whole degrees.
test.each([
  [/^r0 \*/, "8,425", "2 décimales au plus"],
  [/^Axe cyl/, "90,5", "Pas un nombre entier"],
  [/^Axe cornée/, "12,5", "Pas un nombre entier"],
])("a free entry's %s refuses %s at its field", (field, typed, reason) => {
  renderFreeEntry({ [PARAM.cylinderAxis]: 45, [PARAM.cornealAxis]: 10 }, "lens:rigid:nerio_bito");
  const input = screen.getByRole("textbox", { name: field });
  fireEvent.change(input, { target: { value: typed } });
  fireEvent.blur(input);
  expect(input).toHaveValue(typed);
  expect(screen.getByText(reason)).toBeInTheDocument();
});

test("a parameter is marked by the last thing that changed it", () => {
  const lensOf = (baseCurve: number, sphere: number, diameter: number) => ({
    model: "",
    type: "",
    parameters: parameterList({
      [PARAM.baseCurve]: baseCurve,
      [PARAM.sphere]: sphere,
      [PARAM.totalDiameter]: diameter,
    }),
  });
  const correction = { reason: "autre lentille", previous: lensOf(7.7, -3, 9.6).parameters, at: "" };
  const optimisation = { before: lensOf(7.8, -3, 9.6), manual: [[PARAM.totalDiameter, 9.9] as const] };
  const marks = parameterMarks(lensOf(7.8, -3.5, 9.9), optimisation, correction);
  expect(Object.fromEntries([...marks].map(([name, { title }]) => [name, title]))).toEqual({
    [PARAM.baseCurve]: "Corrigé (lentille reprise : 7,7)",
    [PARAM.sphere]: "Optimisé (avant : −3)",
    [PARAM.totalDiameter]: "Retouché à la main (avant : 9,6)",
  });
});

test("a free entry that misses a parameter its model needs says which on its save button", () => {
  renderFreeEntry({ [PARAM.baseCurve]: 7.8, [PARAM.totalDiameter]: 9.6 });
  const save = screen.getByRole<HTMLButtonElement>("button", { name: "Enregistrer" });
  expect([save.disabled, save.title]).toEqual([true, `OD : À saisir : ${parameter_label(PARAM.sphere)}`]);
});
