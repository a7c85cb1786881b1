import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { conicCorneaOf, keratometryCornea, MODEL_KEYS, orthok_sim_params } from "@/domain/fluorescein";
import { specOf } from "@/domain/fluorescein/test-lenses";
import { formatNumber } from "@/domain/numbers";
import { sampleMap } from "@/domain/topography/test-corneas";
import { FluoSimulator, type FluoSimulatorProps } from "./FluoSimulator";

const eye = {
  kFlat: 7.8,
  kSteep: 7.5,
  axis: 10,
  measures: { sphere: -3, cylinder: -1.5, axis: 10, addition: 2 },
};
const open = (props: Partial<FluoSimulatorProps> = {}) =>
  render(<FluoSimulator side="OD" onClose={() => {}} {...eye} {...props} />);
const readout = (label: string) =>
  screen.getByText(label, { selector: "dt" }).nextElementSibling?.textContent;

beforeEach(() => void vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null));

test("every model has its settings and a geometry without a missing value", () => {
  open();
  const list = screen.getByLabelText("Modèle");
  for (const value of MODEL_KEYS) {
    fireEvent.change(list, { target: { value } });
    expect(screen.getByLabelText("ØT")).toBeInTheDocument();
    expect(screen.getByText(/^Géométrie calculée/).closest("section")?.textContent, value).not.toMatch(
      /—|NaN|∞/,
    );
  }
}, 30_000);

test("the lens follows its sliders, and the optimisation says what to order", async () => {
  open({
    initialLens: specOf("nerio_vantor_ti", { baseCurve: 7.8, steepBaseCurve: 7.5, totalDiameter: 10.2 }),
  });
  expect(screen.getByRole("dialog")).toHaveAccessibleName(/^Image fluo — NERIO VANTOR TI/);
  fireEvent.change(screen.getByLabelText("Compl Øzo back"), { target: { value: -0.25 } });
  expect(readout("Øzo")).toBe("7,35 mm");

  await userEvent.click(screen.getByRole("switch"));
  fireEvent.change(screen.getByLabelText("Curseur périph serré"), { target: { value: -0.1 } });
  expect(screen.getByText("Optimisée")).toBeInTheDocument();
  expect([readout("exc f / s corrigés"), readout("Exc cornée")]).toEqual(["0,60 / 0,60", "+0,10"]);
});

test("the central slider moves a lens's power as the engine ties it to K on this eye", async () => {
  // On the eye +0.75 with Kf = Ks 7.80 the myopia-control lens is K 7.80, M 0.75; at K 7.70 its M is 0.25.
  open({
    kFlat: 7.8,
    kSteep: 7.8,
    initialModel: "vmxduru",
    measures: { sphere: 0.75, cylinder: 0, axis: 0 },
  });
  expect(screen.getByText(/calculée comme Orvane/)).toBeInTheDocument();
  await userEvent.click(screen.getByRole("switch"));
  fireEvent.change(screen.getByLabelText("Curseur central"), { target: { value: 0.1 } });
  const order = screen.getByText("Nouveaux paramètres à commander").nextElementSibling;
  expect(order?.textContent).toMatch(/K7,70.*M0,25/);
});

const sag = keratometryCornea(conicCorneaOf(eye));
const points = sampleMap(({ angle, radius, x, y }) => ({
  e: sag(angle, radius),
  c: 50 - 3 * Math.hypot(x, y + 2.3),
}));

test("a measured cornea replaces the keratometry, and the lens can be put on its apex", async () => {
  const core = installFakeCore({ get_topography_points: () => ({ success: true, topography: { points } }) });
  open({ fileId: "f1", side: "OG" });

  await userEvent.click(await screen.findByText("Centrer sur l'apex"));
  expect(core.argsOf("get_topography_points")).toEqual([{ fileId: "f1", side: "OG" }]);
  expect(screen.getByText("Décentrement 2,00 mm @ 270°")).toBeInTheDocument();
  expect(screen.getByText(/128 méridiens mesurés. Zone mesurée : Ø 9,0 mm/)).toBeInTheDocument();

  await userEvent.click(screen.getByText("Kératométrie"));
  const cornea = within(screen.getByRole("region", { name: "Cornée" }));
  fireEvent.change(cornea.getByLabelText("Ks"), { target: { value: "7,9" } });
  expect(cornea.getByText(/^⚠ Ks \(7,90\) doit être inférieur/)).toBeInTheDocument();
});

test("the points that the screen has already are drawn at once, and not read again", () => {
  const core = installFakeCore({});
  open({ fileId: "f1", side: "OG", points });
  expect(screen.getByText(/128 méridiens mesurés. Zone mesurée : Ø 9,0 mm/)).toBeInTheDocument();
  expect(screen.getByText("Centrer sur l'apex")).toBeEnabled();
  expect(core.argsOf("get_topography_points")).toEqual([]);
});

test("a topography that cannot be read leaves the keratometry, without a word", async () => {
  installFakeCore({});
  open({ fileId: "f1", kFlat: null, kSteep: 7.7 });
  expect(screen.getByText("Topographie…")).toBeDisabled();
  await vi.waitFor(() => expect(screen.queryByText("Topographie…")).toBeNull());
  expect(screen.queryByText("Kératométrie")).toBeNull();
  expect(screen.getByLabelText("Kf")).toHaveValue("7,70");
});

// Kept from before or given so by the platform, a keratometry that its fields refuse is nobody's cornea.
test.each<[Partial<FluoSimulatorProps>, string]>([
  [{ kFlat: 12 }, "Kf 12 : valeur attendue entre 5 et 11"],
  [{ kSteep: 0 }, "Ks 0 : valeur attendue entre 5 et 11"],
  [{ eccentricity: 3, steepEccentricity: 0.5 }, "e plat 3 : valeur attendue entre −1,5 et 2"],
  // A cone steeper than the keratometry takes, even for the NERIO KERA, whose radii go down to 4.5 mm.
  [{ kFlat: 4.4, initialModel: "neriokera" }, "Kf 4,4 : valeur attendue entre 5 et 11"],
])("no lens is computed nor simulated on %o, until the cornea is mended", (keratometry, problem) => {
  installFakeCore({});
  open({ initialModel: "neriovantor", ...keratometry });
  const why = screen.getByText(/^Simulation impossible sur cette kératométrie/);
  expect(why.textContent).toBe(`Simulation impossible sur cette kératométrie : ${problem}.`);
  if (keratometry.initialModel !== "neriokera")
    expect(screen.getByText(/^Calcul Orvane impossible/).textContent).toContain(`(${problem})`);
  expect(screen.queryByText(/^Géométrie calculée/)).toBeNull();

  const [[key, value]] = Object.entries(keratometry);
  const field = { kFlat: "Kf", kSteep: "Ks", eccentricity: "e f" }[key] ?? key;
  const cornea = within(screen.getByRole("region", { name: "Cornée" }));
  const box = cornea.getByRole("textbox", { name: new RegExp(`^${field}`) });
  expect(box).toHaveValue(formatNumber(value as number));
  fireEvent.change(box, { target: { value: field === "e f" ? "0,5" : "7,5" } });
  expect(screen.queryByText(/^Simulation impossible/)).toBeNull();
  expect(screen.getByText(/^Géométrie calculée/)).toBeInTheDocument();
});

test("a measured cornea is simulated on, whatever its file's keratometry, which is not optimised on", async () => {
  installFakeCore({});
  open({ fileId: "f1", points, kFlat: 12 });
  expect(screen.queryByText(/^Simulation impossible/)).toBeNull();
  expect(screen.getByText(/128 méridiens mesurés/)).toBeInTheDocument();
  expect(screen.getByText(/^Géométrie calculée/)).toBeInTheDocument();

  // A NERIO Vantor is optimised on the keratometry corrected, whatever the cornea of the trial.
  await userEvent.click(screen.getByRole("switch"));
  expect(screen.getByText(/^Optimisation impossible sur cette kératométrie/).textContent).toBe(
    "Optimisation impossible sur cette kératométrie : Kf 12 : valeur attendue entre 5 et 11.",
  );
  expect(screen.queryByText("Optimisée")).toBeNull();
  expect(screen.queryByText("Complément à commander")).toBeNull();
});

test("a value typed on the way is drawn, and a refused one gives the picture back the lens it had", () => {
  open({ initialModel: "vmxm" });
  const field = screen.getByLabelText("K");
  const start = readout("r0 plat");
  fireEvent.focus(field);
  fireEvent.change(field, { target: { value: "7" } });
  expect(readout("r0 plat")).not.toBe(start);
  // "78" for "7,8": beyond the 8.9 mm that a VMXM is made in.
  fireEvent.change(field, { target: { value: "78" } });
  fireEvent.blur(field);
  expect(field).toHaveValue("78");
  expect(screen.getByText("Entre 6,70 et 8,90")).toBeInTheDocument();
  expect(readout("r0 plat")).toBe(start);
});

test("an eye moulded by ortho-K is drawn as it is today, and its lenses are proposed on its untreated cornea", () => {
  // Kf 7.80 (43.27 D) before the treatment, 8.38 mm once moulded by −3 D.
  open({ kFlat: 8.38, kSteep: 8.27, axis: 5, beforeOrthoK: { kFlat: 7.8, kSteep: 7.7, axis: 5 } });
  expect(screen.getByLabelText("Kf")).toHaveValue("8,38");
  expect(screen.getByText("r0 recommandé : 7,70 (Kf − 0,10)")).toBeInTheDocument();
  expect(
    screen.getByText(
      "Lentilles proposées sur la cornée d'avant l'ortho-K (premier dossier) : Kf 7,80 / Ks 7,70 mm à 5°.",
    ),
  ).toBeInTheDocument();
});

test("an ortho-K trial lens takes only the values that its model is made in", () => {
  // A VMXM is made with K and P from 6.70 to 8.90 mm and M up to 9 D; its VODO form with C up to 5 D.
  open({ initialModel: "vmxm" });
  const cases = [
    ["K", "6,5", "Entre 6,70 et 8,90"],
    ["P", "9", "Entre 6,70 et 8,90"],
    ["M", "20", "Entre 0,00 et 9,00"],
    ["C", "6", "Entre 0,00 et 5,00"],
  ];
  for (const [label, typed, reason] of cases) {
    const field = screen.getByLabelText(label);
    const before = readout("r0 plat");
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    expect(field, label).toBeInvalid();
    expect(field.parentElement, label).toHaveTextContent(reason);
    expect(readout("r0 plat"), label).toBe(before);
  }
});

test("a rigid trial lens's base curves go only as far as its model is made", () => {
  // The catalogue makes a Solance AS and a NERIO AS TI with r0 and r'0 from 6.90 to 8.90 mm.
  open({ initialModel: "solanceas" });
  const r0 = screen.getByLabelText("r0");
  fireEvent.change(r0, { target: { value: 9.8 } });
  expect(r0).toHaveAttribute("max", "8.9");
  fireEvent.change(screen.getByLabelText("Dégagement"), { target: { value: 60 } });
  // At r0 9.80 a clearance of 60 µm leaves the first zone no radius at all.
  expect([readout("r1"), readout("Bord (moy.)")]).not.toContain("—");

  fireEvent.change(screen.getByLabelText("Modèle"), { target: { value: "nerioasti" } });
  for (const label of ["r0 (plat)", "r'0 (serré)"]) {
    expect(screen.getByLabelText(label), label).toHaveAttribute("min", "6.9");
  }
});

// A Solance AS and a NERIO AS XL are made with one base curve, of 6.90 to 8.90 mm, and no steep one of their own.
test.each(["solanceas", "nerioasxl"] as const)(
  "the steep meridian of a %s goes only as far as its base curve",
  (model) => {
    open({ initialModel: model });
    const steep = screen.getByLabelText("r'0 (serré)");
    expect([steep.getAttribute("min"), steep.getAttribute("max")]).toEqual(["6.9", "8.9"]);
  },
);

test("a Solance AS's steep meridian is never drawn without a first zone", () => {
  open({ initialModel: "solanceas" });
  fireEvent.change(screen.getByLabelText("r'0 (serré)"), { target: { value: 9.8 } });
  fireEvent.change(screen.getByLabelText("Dégagement"), { target: { value: 60 } });
  // At 9.80 mm with 60 µm of clearance the first zone has no radius, and the edge reads "—".
  expect(readout("Bord (moy.)")).not.toBe("—");
});

test("a lens computed for myopia control opens with its box ticked, which takes off and puts back its 5 mm zone", async () => {
  open({
    kFlat: 7.8,
    kSteep: 7.8,
    initialModel: "vmxm",
    measures: { sphere: -3, cylinder: 0, axis: 0, myopiaControl: true },
  });
  expect(screen.getByText(/calculée comme Orvane/)).toBeInTheDocument();
  const box = screen.getByRole("checkbox", { name: "Contrôle myopie (Øzo 5 mm)" });
  expect([box, readout("Øzo")]).toEqual([expect.objectContaining({ checked: true }), "5,00 mm"]);
  expect(screen.getByLabelText<HTMLInputElement>("Compl Øzo").value).toBe("0");

  // Without myopia control the zone is 0.12 × target + 6.6 mm, to the tenth.
  await userEvent.click(box);
  const target = Number(readout("Target")?.replace(" D", "").replace(",", ".").replace("−", "-"));
  const standard = Math.round((0.12 * target + 6.6) * 10) / 10;
  expect(readout("Øzo")).toBe(`${formatNumber(standard, 2)} mm`);
  await userEvent.click(box);
  expect(readout("Øzo")).toBe("5,00 mm");
});

// The catalogue makes NERIO Vantor lenses from 9.4 to 11.6 mm, Solance DS from 8 to 10.5, NERIO DS from 8 to
// 11.5, NERIO AS DT from 8.5 to 10.7 and Solance AS at 9.8 alone.
test.each([
  ["neriovantor", "9,6 9,9 10,2 10,5 10,8 11,1"],
  ["neriozymti", "9,6 9,9 10,2 10,5 10,8 11,1"],
  ["solanceds", "8 8,5 9 9,5 10 10,5"],
  ["neriods", "8 8,5 9 9,5 10 10,5 11 11,5"],
])("a %s is offered the diameters it is made in: %s mm", (initialModel, diameters) => {
  open({ initialModel: initialModel as FluoSimulatorProps["initialModel"] });
  const options = within(screen.getByLabelText("ØT")).getAllByRole("option");
  expect(options.map((option) => option.textContent?.replace(" mm", "")).join(" ")).toBe(diameters);
});

test.each([
  ["nerioasdt", "11", "Entre 8,60 et 10,70"],
  ["solanceas", "10", "Entre 9,80 et 9,80"],
])("a %s takes no typed diameter it is not made in (%s mm)", (initialModel, typed, reason) => {
  open({ initialModel: initialModel as FluoSimulatorProps["initialModel"] });
  const field = screen.getByLabelText("ØT");
  fireEvent.focus(field);
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toBeInvalid();
  expect(field.parentElement).toHaveTextContent(reason);
});

test("an opened lens of a base curve its model is not made in is shown as it is, and said not to be ordered", () => {
  // A TORVEK is made up to r0 8.40 mm, and in eccentricity complements from −0,59 to 1,01: its slider stops at 0.5.
  const lens = { baseCurve: 8.8, totalDiameter: 9.6, peripheralRadiusEccentricity1: 0.6 };
  open({ initialLens: specOf("torvek", lens) });
  const sliders = ["r0", "Compl exc r1"].map((label) => screen.getByLabelText<HTMLInputElement>(label));
  expect(sliders.map(({ value }) => value)).toEqual(["8.8", "0.6"]);
  expect(sliders.map((slider) => slider.getAttribute("aria-valuetext"))).toEqual(["8,80", "+0,60"]);
  expect(screen.getByText(/à ne pas commander/).parentElement).toHaveTextContent(
    "Paramètres hors fabrication, à ne pas commander : r0 8,8 hors fabrication (de 6,8 à 8,4)",
  );
  fireEvent.change(sliders[0], { target: { value: 8.4 } });
  expect(screen.queryByText(/à ne pas commander/)).toBeNull();
});

test("an opened lens of a diameter its model is not made in is shown, and said not to be ordered", async () => {
  open({ initialLens: specOf("nerio_vantor", { baseCurve: 7.8, totalDiameter: 9 }) });
  expect(screen.getByLabelText("ØT")).toHaveDisplayValue("9 mm");
  await userEvent.click(screen.getByRole("switch"));
  expect(screen.getByText(/à ne pas commander/).parentElement).toHaveTextContent(
    "ØT 9 hors fabrication (de 9,4 à 11,6)",
  );
});

test.each([
  // A NERIO AS is made in r0 from 6.90 mm: aligned on Kf 6.50 it would be steeper.
  ["nerioasdt", { kFlat: 6.5, kSteep: 6.4 }, "r0 6,50 ramené à 6,90 : le réglage va de 6,90 à 8,90."],
  // A VMXM is made in K and P up to 8.90 mm: on Kf 9.20 it would start at K 9.20 and P 9.30.
  [
    "vmxm",
    { kFlat: 9.2, kSteep: 9.2 },
    "K 9,20 ramené à 8,90 : le réglage va de 6,70 à 8,90 ; P 9,30 ramené à 8,90 : le réglage va de 6,70 à 8,90.",
  ],
])(
  "a %s started from an extreme cornea starts at the nearest value its panel takes, and says so",
  (initialModel, cornea, moved) => {
    open({
      initialModel: initialModel as FluoSimulatorProps["initialModel"],
      measures: undefined,
      ...cornea,
    });
    expect(screen.getByText(/^Lentille de départ/)).toHaveTextContent(
      `Lentille de départ : valeurs tirées de la kératométrie. ${moved}`,
    );
  },
);

// Complements as the catalogue makes them: r1 of a four-curve lens within ±0.55 mm, r2 from −0.55, Ø1 from
// −0.1 to 0.3, a back optical zone at most 0.3 mm wider, a graded lens's corneal eccentricity within ±0.5.
test.each([
  ["neriods", "Compl r1", "-0.55", "0.55"],
  ["neriods", "Compl r2", "-0.55", "1"],
  ["neriods", "Compl Ø1", "-0.1", "0.3"],
  ["neriods", "Compl Øzo back", "-1", "0.3"],
  ["neriovantor", "Compl exc cornée", "-0.5", "0.5"],
  ["vmxm", "Compl Øzo", "-1", "0.3"],
])("a %s's %s slider goes from %s to %s", (initialModel, label, min, max) => {
  open({ initialModel: initialModel as FluoSimulatorProps["initialModel"] });
  const slider = screen.getByLabelText(label);
  expect([slider.getAttribute("min"), slider.getAttribute("max")]).toEqual([min, max]);
});

test("a TORVEK TI suggested on a cornea steeper than it is made takes its steepest radii, and says so", async () => {
  // The panel takes TORVEK radii from 7.00 mm: Kf 6.50 / Ks 6.40 would ask 6.50 and 6.40.
  open({ initialModel: "torvekti", measures: undefined, kFlat: 6.5, kSteep: 6.4 });
  await userEvent.click(screen.getByText(/^suggéré/));
  expect(screen.getByText(/^suggéré/)).toHaveTextContent("suggéré : r0 7,00 / r'0 7,00 @ 10°");
  expect(screen.getByText(/^r0 6,50 ramené/)).toHaveTextContent(
    "r0 6,50 ramené à 7,00 : le réglage va de 7,00 à 8,40 ; r'0 6,40 ramené à 7,00 : le réglage va de 7,00 à 8,40.",
  );
  expect(screen.getByLabelText("r0 (plat)")).toHaveValue("7");
});

test("new ortho-K parameters that the model is not made in are said not to be ordered", async () => {
  // A VMXM made at its flattest K, 6.70 mm: steepened by 0.10 mm it would be 6.60.
  const lens = { kParameter: 6.7, mParameter: 3, pParameter: 6.8, totalDiameter: 10.6 };
  const params = Object.entries(lens).map(([key, value]) => ({ name: `lens:param:${key}`, value }));
  open({ initialModel: "vmxm", initialVmxm: orthok_sim_params(params) });
  await userEvent.click(screen.getByRole("switch"));
  expect(screen.queryByText(/hors fabrication/)).toBeNull();
  fireEvent.change(screen.getByLabelText("Curseur central"), { target: { value: 0.1 } });
  expect(screen.getByText(/à ne pas commander/).parentElement).toHaveTextContent(
    "Paramètres hors fabrication, à ne pas commander : K 6,6 hors fabrication (de 6,7 à 8,9)",
  );
});

// A VMXM is made from ØT 9,5 to 12,1 by 0,2 mm counted from 0: its ends are made, as its order sheet takes them.
test.each([9.5, 12.1])("a VMXM opened at ØT %s is not said to be unmade", (totalDiameter) => {
  const lens = { kParameter: 7.8, mParameter: 3, pParameter: 6.8, totalDiameter };
  const params = Object.entries(lens).map(([key, value]) => ({ name: `lens:param:${key}`, value }));
  open({ initialModel: "vmxm", initialVmxm: orthok_sim_params(params) });
  expect(screen.queryByText(/hors fabrication/)).toBeNull();
});

// The catalogue makes a VMXM's K in steps of 0.05 mm and its M in steps of 0.25 D, a NERIO AS XL's ØT in 0.3 mm.
test.each([
  ["vmxm", "K", "7,83", "K 7,83 hors fabrication (par pas de 0,05)", "7,85"],
  ["vmxm", "M", "2.6", "M 2,6 hors fabrication (par pas de 0,25)", "2,5"],
  ["nerioasxl", "ØT", "10,4", "ØT 10,4 hors fabrication (par pas de 0,3)", "10,5"],
] as const)(
  "a %s typed with %s between two steps it is made in is said not to be ordered",
  async (model, label, typed, reason, made) => {
    open({ initialModel: model });
    const field = screen.getByLabelText(label);
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    expect(screen.getByText(/à ne pas commander/).parentElement).toHaveTextContent(reason);
    await userEvent.click(screen.getByRole("switch"));
    expect(screen.getByText(/à ne pas commander/).parentElement).toHaveTextContent(reason);

    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: made } });
    fireEvent.blur(field);
    expect(screen.queryByText(/à ne pas commander/)).toBeNull();
  },
);

test("a complement beyond what the rigid lens's model is made in is said not to be ordered", async () => {
  // Both peripheries 0.50 flatter ask r1 to r3 of a NERIO DS 1.00 mm flatter; its r1 is made within ±0.55.
  open({ initialModel: "neriods" });
  await userEvent.click(screen.getByRole("switch"));
  for (const label of ["Curseur périph plat", "Curseur périph serré"]) {
    fireEvent.change(screen.getByLabelText(label), { target: { value: -0.5 } });
  }
  const order = screen.getByText("Complément à commander").nextElementSibling;
  expect(order?.textContent).toBe("r1+1,00r2+1,00r3+1,00");
  expect(screen.getByText(/à ne pas commander/).parentElement).toHaveTextContent(
    "Paramètres hors fabrication, à ne pas commander : r1 1 hors fabrication (de −0,55 à 0,55)",
  );
});

test("a NERIO KERA takes no optical zone that leaves its periphery no room, nor a diameter that does", () => {
  // At ØT 10.2 the edge takes 0.5 mm a side and the steep first zone 0.6: the optical zone stops short of 8 mm.
  open({ initialModel: "neriokera" });
  const [opticZone, diameter] = [screen.getByLabelText("Øzo"), screen.getByLabelText("ØT")];
  const cases = [
    [opticZone, "8", "Entre 3,00 et 7,90"],
    [diameter, "8,8", "Entre 8,90 et 13,00"],
  ] as const;
  for (const [field, typed, reason] of cases) {
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    expect(field, typed).toBeInvalid();
    expect(field.parentElement, typed).toHaveTextContent(reason);
  }
  expect(screen.getByText(/^Géométrie calculée/).closest("section")?.textContent).not.toMatch(/—|NaN|∞/);
});

test("a NERIO KERA takes no radius whose sphere cannot span its optical zone", () => {
  // On ØT 13 an optical zone of 9.6 mm leaves its periphery room; a radius of 4.70 mm cannot reach 4.8 mm out.
  open({ initialModel: "neriokera" });
  const type = (label: string, typed: string) => {
    const field = screen.getByLabelText(label);
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    return field;
  };
  type("ØT", "13");
  expect(type("Øzo", "9,6")).toBeValid();
  const steep = type("R₀ cambré", "4,7");
  expect(steep).toBeInvalid();
  expect(steep.parentElement).toHaveTextContent("Entre 4,81 et 11,00");
  expect(screen.getByText(/^Géométrie calculée/).closest("section")?.textContent).not.toMatch(/—|NaN|∞/);
});

test("aligning a NERIO KERA on a cone too steep for its optical zone takes the steepest radius it spans", async () => {
  // A cone of K 5.00 mm, e 0.9: on ØT 13 with an optical zone of 10 mm, no sphere under 5.01 mm reaches
  // 5 mm out.
  open({ initialModel: "neriokera", kFlat: 5, kSteep: 5, eccentricity: 0.9 });
  const type = (label: string, typed: string) => {
    const field = screen.getByLabelText(label);
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
  };
  type("R₀ plat", "5,2");
  type("R₀ cambré", "5,2");
  type("ØT", "13");
  type("Øzo", "10");
  const align = screen.getByRole("button", { name: /^Aligner sur K/ });
  expect(align).toHaveTextContent("R 5,01 / R' 5,01");
  expect(
    screen.getByText(/ramené au plus proche : avec cette Øzo, la lentille prend des rayons de 5,01 à 11,00/),
  ).toHaveTextContent(/^K 5,00 \/ 5,00/);

  await userEvent.click(align);
  for (const label of ["R₀ plat", "R₀ cambré", "R₀ Q4"]) {
    expect(screen.getByLabelText(label), label).toBeValid();
    expect(screen.getByLabelText(label), label).toHaveValue("5,01");
  }
  expect(screen.getByText(/^Géométrie calculée/).closest("section")?.textContent).not.toMatch(/—|NaN|∞/);
});
