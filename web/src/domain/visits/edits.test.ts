import { describe, expect, it } from "vitest";
import {
  apply_edit,
  calculableModelsOf,
  compute_first_lens,
  normalise_measures,
  offered,
  PARAM,
  parameterValues,
} from "../lens";
import type { TopographyPreview } from "../topography";
import {
  type ControlEdit,
  calculatedMembers,
  controlKindOf,
  editDesign,
  editMaterial,
  editValue,
  type LocalDocument,
  type LocalKind,
  type ValueChange,
  withCorrectedLens,
  withoutCorrection,
  withoutRetouches,
  withProposals,
  withRetouch,
  withTopography,
} from ".";

const MEASURES = {
  sphere: -2,
  cylinder: 0,
  axis: 0,
  kFlat: 7.8,
  kSteep: 7.7,
  keratometryAxis: 0,
  hvid: 11.8,
  eccentricity: 0.5,
};
const valuesOf = (document: Pick<LocalDocument, "eyes"> | undefined) =>
  parameterValues(document?.eyes[0].lens?.parameters);

describe("editing a value", () => {
  const model = calculableModelsOf("rigid").find(({ label }) => label === "NERIO DS")?.id ?? "";
  const { lens } = compute_first_lens(model, MEASURES);
  const calculated: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, lens }] };
  const edit = (data: LocalDocument, change: ValueChange, kind: LocalKind = "calcul") =>
    editValue({ kind, data }, "OD", change);

  it("refuses a flat radius below the steep one, and changes nothing", () => {
    const { changes, message } = edit(calculated, { kind: "measure", field: "kFlat", value: 7.5 });
    expect(changes).toBeUndefined();
    expect(message).toMatchObject({ kind: "error", title: "Kf : 7,5 non enregistré" });
    expect(message?.detail).toMatch(/ Modifiez d'abord Ks\.$/);
  });

  it("moves the power with the refraction, and keeps what the fitter fixed", () => {
    const fixed =
      edit(calculated, { kind: "param", name: PARAM.totalDiameter, value: 10 }).changes ?? calculated;
    const { changes } = edit(fixed, { kind: "measure", field: "sphere", value: -3 });
    expect(valuesOf(changes)[PARAM.totalDiameter]).toBe(10);
    expect(valuesOf(changes)[PARAM.sphere] - valuesOf(fixed)[PARAM.sphere]).toBeCloseTo(-1);
    expect(changes?.eyes[0].lens?.manual).toEqual([PARAM.totalDiameter]);
  });

  it("brings a parameter to a step that is made, and says so", () => {
    const { changes, message } = edit(calculated, { kind: "param", name: PARAM.sphere, value: -2.3 });
    expect(valuesOf(changes)[PARAM.sphere]).toBe(-2.25);
    expect(message?.detail).toMatch(/^Ramené au pas fabriqué \(−2,25\)\./);
  });

  it("refuses a parameter its model is not made in, or one that moves another out, and changes nothing", () => {
    const own = edit(calculated, { kind: "param", name: PARAM.baseCurve, value: 20 });
    expect(own).toEqual({
      message: { kind: "error", title: "r0 non modifié", detail: "r0 20 hors fabrication (de 6,9 à 8,9)" },
    });
    const vodo = compute_first_lens("lens:orthok:vmxt", MEASURES).lens;
    const orthoK: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, lens: vodo }] };
    // The engine finds no lens for it either, but the range is what the fitter is told.
    const negative = edit(orthoK, { kind: "param", name: PARAM.kParameter, value: -3 });
    expect(negative.message?.detail).toBe("K −3 hors fabrication (de 6,7 à 8,9)");
    const moved = edit(orthoK, { kind: "param", name: PARAM.kParameter, value: 8.9 });
    expect(moved.changes).toBeUndefined();
    expect(moved.message?.detail).toMatch(/^K 8,9 donnerait .*M −[\d,]+ hors fabrication \(de −0,5 à 9\)/);
    const entered = edit(calculated, { kind: "param", name: PARAM.totalDiameter, value: 25 }, "saisie");
    expect(entered.message?.detail).toBe("OT 25 hors fabrication (de 8 à 11,5)");
  });

  // A toric lens is marked by its flat meridian: a "steep" radius flatter than it would be a lens turned a
  // quarter on the cornea, its flat radius across the steep meridian. The engine itself never computes one.
  const toric = { ...MEASURES, kFlat: 7.85, kSteep: 7.45, cylinder: -1.5, axis: 10, keratometryAxis: 10 };
  const onToric = (model: string): LocalDocument => ({
    eyes: [{ side: "OD", ...toric, lens: compute_first_lens(model, toric).lens }],
  });
  it.each([
    ["lens:rigid:nerio_vantor_ti", "calcul", PARAM.steepBaseCurve, 7.9, /^r0s \(7,90\) .* à r0 \(7,80\) :/],
    ["lens:rigid:nerio_vantor_ti", "saisie", PARAM.steepBaseCurve, 7.9, /^r0s \(7,90\) .* à r0 \(7,80\) :/],
    ["lens:orthok:vmxt", "calcul", PARAM.steepPParameter, 8.2, /^Pp \(8,20\) .* à P \(7,90\) :/],
  ] as const)(
    "refuses on a %s (%s) %s %s, which leaves the steep meridian the flatter",
    (model, kind, name, value, reason) => {
      const { changes, message } = edit(onToric(model), { kind: "param", name, value }, kind);
      expect(changes).toBeUndefined();
      expect(message).toMatchObject({ kind: "error", detail: expect.stringMatching(reason) });
    },
  );

  it("takes a flat radius below the steep one when the steep one follows it", () => {
    const { changes } = edit(onToric("lens:rigid:nerio_vantor_ti"), {
      kind: "param",
      name: PARAM.baseCurve,
      value: 7.45,
    });
    const values = valuesOf(changes);
    expect(values[PARAM.baseCurve]).toBe(7.45);
    expect(values[PARAM.steepBaseCurve]).toBeLessThan(7.45);
  });

  it("keeps the myopia control an ortho-K lens was made with when its refraction is typed again", () => {
    const orthoK = "lens:orthok:vmxm";
    const measures = { ...MEASURES, myopiaControl: true };
    const made = compute_first_lens(orthoK, measures).lens;
    expect(parameterValues(made?.parameters)[PARAM.favor_myopia_control]).toBe(1);
    const { changes } = edit(
      { eyes: [{ side: "OD", ...MEASURES, lens: made }] },
      { kind: "measure", field: "sphere", value: -2.5 },
    );
    expect(valuesOf(changes)[PARAM.favor_myopia_control]).toBe(1);
  });

  it("keeps a measure whose lens leaves its model's ranges, and says which value", () => {
    const vodo = compute_first_lens("lens:orthok:vmxt", MEASURES).lens;
    const orthoK: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, lens: vodo }] };
    const { changes, message } = edit(orthoK, { kind: "measure", field: "kFlat", value: 9.5 });
    expect(changes?.eyes[0].kFlat).toBe(9.5);
    expect(message?.detail).toMatch(/ne peut pas être commandée : K 9,\d+ hors fabrication \(de 6,7 à 8,9\)/);
  });

  // An ortho-K lens is fitted on an ellipse: the card recomputed one on a hyperbola (e s 1,2) that the
  // calculation refuses, and answered e 1 with the engine's own text.
  it.each([
    ["steepEccentricity", 1.2, "e serré 1,20", "e serré"],
    ["eccentricity", 1, "e plat 1,00", "e plat"],
    ["eccentricity", -0.3, "e plat −0,30", "e plat"],
  ] as const)(
    "keeps an ortho-K lens as it was for %s %s, beyond what it is calculated on",
    (field, value, typed, name) => {
      const vmxm = compute_first_lens("lens:orthok:vmxm", MEASURES).lens;
      const orthoK: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, lens: vmxm }] };
      const range = `${typed} : hors de ce que le calcul de ce modèle accepte (${name} de 0,00 à 0,99).`;
      const { changes, message } = edit(orthoK, { kind: "measure", field, value });
      expect(changes?.eyes[0]).toMatchObject({ [field]: value, lens: vmxm });
      expect(message).toMatchObject({
        staleLens: true,
        detail: `Mesure enregistrée ; lentille non recalculée : ${range}`,
      });
      // Nor is such an eye given an ortho-K design.
      const rigid: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, [field]: value, lens }] };
      expect(editDesign({ kind: "calcul", data: rigid }, "OD", "lens:orthok:vmxm")).toEqual({
        message: { kind: "error", title: "Design non calculé", detail: range },
      });
    },
  );

  // Kept by an earlier version, or taken over from a platform eye: a soft lens took its base curve from a Kf of
  // 12, or of 0, that the card refuses as it is typed.
  it.each([
    ["a Kf of 12", { kFlat: 12, kSteep: 7.7 }, "Kf 12 : valeur attendue entre 5 et 11"],
    ["a K of 0", { kFlat: 0, kSteep: 0 }, "Kf 0 : valeur attendue entre 5 et 11"],
    ["a corneal axis of 360", { keratometryAxis: 360 }, "Axe K 360 : valeur attendue entre 0 et 180"],
  ])("computes no lens on %s, which its field refuses, and says why", (_, stored, reason) => {
    const soft = compute_first_lens("lens:soft:sovra_s", MEASURES).lens;
    const document: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, ...stored, lens: soft }] };
    expect(editDesign({ kind: "calcul", data: document }, "OD", "lens:soft:sovra_t")).toEqual({
      message: { kind: "error", title: "Design non calculé", detail: reason },
    });
    const { changes, message } = edit(document, { kind: "measure", field: "sphere", value: -3 });
    expect(changes?.eyes[0]).toMatchObject({ sphere: -3, lens: soft });
    expect(message).toMatchObject({
      staleLens: true,
      detail: `Mesure enregistrée ; lentille non recalculée : ${reason}`,
    });
  });

  // The card told the engine's own text: "Value not found in abacus!", "Flèche 0,7840 mm hors de la plage…".
  it.each([
    [
      "lens:rigid:nerio_as_xl",
      /^Kf 10,60 mm : hors de ce que le calcul de ce modèle accepte \(Kf de \d,\d\d mm à \d,\d\d mm\)\.$/,
    ],
    [
      "lens:orthok:vmxt",
      /^Kf 10,60 mm : hors de ce que le calcul de ce modèle accepte \(Kf de \d,\d\d mm à \d,\d\d mm\)\.$/,
    ],
  ])(
    "keeps a %s as it was for a Kf it is not calculated with, and names the Kf it takes",
    (model, reason) => {
      const before = compute_first_lens(model, MEASURES).lens;
      const document: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, lens: before }] };
      const { changes, message } = edit(document, { kind: "measure", field: "kFlat", value: 10.6 });
      expect(changes?.eyes[0]).toMatchObject({ kFlat: 10.6, lens: before });
      const [, detail] =
        /^Mesure enregistrée ; lentille non recalculée : (.*)$/.exec(message?.detail ?? "") ?? [];
      expect(detail).toMatch(reason);
      // The range named computes at its ends, and not beyond.
      const [low, high] = (/de (\d,\d\d) mm à (\d,\d\d) mm/.exec(detail) ?? [])
        .slice(1)
        .map((text) => Number(text.replace(",", ".")));
      const computes = (kFlat: number) => compute_first_lens(model, { ...MEASURES, kFlat }).lens !== null;
      expect([computes(low), computes(high), computes(high + 0.01)]).toEqual([true, true, false]);
    },
  );

  it("never recomputes a lens entered by hand, and keeps the two names of the K axis equal", () => {
    const first =
      edit(calculated, { kind: "measure", field: "sphere", value: -5 }, "saisie").changes ?? calculated;
    const { changes } = edit(first, { kind: "measure", field: "keratometryAxis", value: 20 }, "saisie");
    expect(changes?.eyes[0]).toMatchObject({ sphere: -5, keratometryAxis: 20, lens });
    expect(changes?.calc?.eyes.OD?.measures).toMatchObject({ sphere: -5, keratoAxis: 20 });
  });
});

it.each([
  ["ortho-K", "lens:orthok:vmxm"],
  ["soft", "lens:soft:sovra_t"],
])("the calculation window saved again keeps the material and tint chosen for a %s lens", (_, model) => {
  const measures = normalise_measures(MEASURES);
  const lens = compute_first_lens(model, measures).lens;
  if (!lens) throw new Error(model);
  // Not the usual material, which a lens without one would be given anyway.
  const offer = offered(model).at(-1);
  const chosen = { material: offer?.material, color: offer?.colors.at(-1) };
  const { eyes } = calculatedMembers(
    { OD: { measures, model, material: null, family: null, auto: false, overrides: {}, lens } },
    {},
    { baseEyes: [{ side: "OD", ...MEASURES, lens: { ...lens, ...chosen } }], topos: {}, wearer: {} },
  );
  expect(eyes[0].lens).toMatchObject(chosen);
});

describe("changing a lens's material", () => {
  const soft = calculableModelsOf("soft")[0]?.id ?? "";
  const { lens } = compute_first_lens(soft, MEASURES);
  const data: LocalDocument = { eyes: [{ side: "OG", ...MEASURES, lens }] };

  // The title names the material and its tint, as the select offers them, so a change of tint alone is told.
  it.each([
    ["sih", "blue", "Silicone Hydrogel Bleu pour l'œil gauche"],
    ["soft_49", null, "Hydrophile (Dk49) pour l'œil gauche"],
    [null, "blue", "Bleu pour l'œil gauche"],
    [null, null, "Matériau pour l'œil gauche"],
  ])("with %s and %s is told as %s", (material, color, title) => {
    const { changes, message } = editMaterial({ kind: "calcul", data }, "OG", material, color);
    expect(message).toMatchObject({ kind: "success", title, detail: "Matériau enregistré." });
    expect(changes?.eyes[0].lens).toMatchObject({ material, color });
  });
});

describe("changing a lens's design", () => {
  // A presbyope's eye, that a multifocal is calculated on.
  const eye = { side: "OG" as const, ...MEASURES, addition: 2 };
  const lensIn = (model: string, material: string, color: string) => ({
    ...(compute_first_lens(model, eye, { material }).lens ?? { model, type: "", parameters: [] }),
    material,
    color,
  });
  const designed = (model: string, before: ReturnType<typeof lensIn>) =>
    editDesign({ kind: "calcul", data: { eyes: [{ ...eye, lens: before }] } }, "OG", model).changes?.eyes[0]
      .lens;

  // The card read "Matériau à choisir" after each change, though the new design is made in the same material.
  it.each([
    [
      "an ortho-K for another",
      lensIn(
        "lens:orthok:vmxm",
        "orthok_material:boston_xo_100",
        "orthok_material:color:boston_xo_100:purple",
      ),
      "lens:orthok:vmxh",
      { material: "orthok_material:boston_xo_100", color: "orthok_material:color:boston_xo_100:purple" },
    ],
    // A multifocal model takes the material under its own form of id.
    [
      "a single-vision rigid for a multifocal one",
      lensIn(
        "lens:rigid:nerio_ds",
        "single_vision:material:boston_eo_58",
        "single_vision:color:boston_eo_58:light_blue",
      ),
      "lens:rigid:torvek",
      { material: "multifocal:material:boston_eo_58", color: "multifocal:color:boston_eo_58:light_blue" },
    ],
    // A TORVEK TI is made in Boston XO in blue and light blue only: the tint is left to choose.
    [
      "a rigid for one without the tint",
      lensIn(
        "lens:rigid:nerio_ds",
        "single_vision:material:boston_xo_100",
        "single_vision:color:boston_xo_100:purple",
      ),
      "lens:rigid:torvek_ti",
      { material: "multifocal:material:boston_xo_100", color: null },
    ],
  ])("from %s keeps the material chosen", (_, before, model, kept) => {
    expect(designed(model, before)).toMatchObject({ model, ...kept });
  });

  it("to another family keeps no material of the one before", () => {
    const before = lensIn(
      "lens:orthok:vmxm",
      "orthok_material:boston_xo_100",
      "orthok_material:color:boston_xo_100:purple",
    );
    const after = designed("lens:rigid:nerio_ds", before);
    expect(after?.model).toBe("lens:rigid:nerio_ds");
    expect(after?.color).toBeUndefined();
  });
});

// A lens recomputed by the change that is not made so is kept, as a measure's is, and told as none to order.
describe("a change of design or material that leaves the lens's ranges", () => {
  const toric = { ...MEASURES, sphere: -8, cylinder: -2, kFlat: 8.4, kSteep: 7.6 };
  const bitoric = "lens:rigid:nerio_vantor_bito";
  const { lens } = compute_first_lens(bitoric, toric, { material: "single_vision:material:boston_xo_100" });
  const data: LocalDocument = { eyes: [{ side: "OD", ...toric, lens }] };
  const myopic: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, sphere: -12 }] };
  const round: LocalDocument = { eyes: [{ side: "OD", ...MEASURES, kFlat: 7.8, kSteep: 7.68 }] };

  it.each([
    // PMMA's higher index leaves more of the cylinder on the front: beyond the −3 the bitoric is made to.
    [
      "PMMA",
      () => editMaterial({ kind: "calcul", data }, "OD", "single_vision:material:pmma", null),
      /^Matériau enregistré ; .*elle ne peut pas être commandée : Cyl −3,\d+ hors fabrication \(de −3 à 0\)\.$/,
    ],
    // A myopia of −12 D asks for more than the M of 9 a VMX M is made up to.
    [
      "VMX M",
      () => editDesign({ kind: "calcul", data: myopic }, "OD", "lens:orthok:vmxm"),
      /^Design enregistré ; .*elle ne peut pas être commandée : M [\d,]+ hors fabrication \(de −0,5 à 9\)\.$/,
    ],
    // On a nearly round cornea, NERIO Vantor TI's r0s of Ks + 0.10, 7.80, is flatter than its r0 of 7.75.
    [
      "NERIO Vantor TI",
      () => editDesign({ kind: "calcul", data: round }, "OD", "lens:rigid:nerio_vantor_ti"),
      /^Design enregistré ; .*elle ne peut pas être commandée : r0s \(7,80\) doit être inférieur ou égal à r0 \(7,75\) : le méridien serré est le plus cambré\.$/,
    ],
  ])("to %s keeps the lens and says it cannot be ordered", (_, change, detail) => {
    const { changes, message } = change();
    expect(changes?.eyes[0].lens?.parameters.length).toBeGreaterThan(0);
    expect(message).toMatchObject({ kind: "info", staleLens: true, detail: expect.stringMatching(detail) });
  });
});

describe("a control's lens", () => {
  const parameters = [
    { name: PARAM.sphere, value: -2 },
    { name: PARAM.totalDiameter, value: 9.5 },
  ];
  const control: LocalDocument = { eyes: [{ side: "OD", lens: { type: "", model: "", parameters } }] };
  const after = (edit: ControlEdit | null) => edit?.document ?? expect.unreachable();
  const propose = (document: LocalDocument, sphere: number) =>
    withProposals(document, { OD: { rigid: [[PARAM.sphere, sphere]] } });

  it("is a control again once a retouch is undone by hand", () => {
    const retouched = after(withRetouch(control, "OD", PARAM.sphere, -2.5));
    const undone = withRetouch(retouched, "OD", PARAM.sphere, -2);
    expect([controlKindOf(retouched), controlKindOf(after(undone))]).toEqual(["optimisation", "control"]);
    expect(undone?.detail).toBe("Lentille revenue à celle du contrôle.");
  });

  it("keeps the retouches that a new proposal leaves alone, and starts from the controlled lens", () => {
    let document = after(propose(control, -3));
    document = after(withRetouch(document, "OD", PARAM.totalDiameter, 9.8));
    document = after(withRetouch(document, "OD", PARAM.sphere, -3.25));
    const again = propose(document, -4);
    expect(valuesOf(after(again))).toEqual({ [PARAM.sphere]: -4, [PARAM.totalDiameter]: 9.8 });
    expect(again?.detail).toMatch(/^Retouche à la main remplacée par la nouvelle proposition : \S+ OD\.$/);
    expect(after(again).optimisation?.OD?.before.parameters).toEqual(parameters);
    expect(valuesOf(after(withoutRetouches(after(again), "OD")))).toEqual({
      [PARAM.sphere]: -4,
      [PARAM.totalDiameter]: 9.5,
    });
  });

  // A FENZA, made up to Sph +13, whose sphere follows its r0 by 5 D a mm.
  const worn = [
    { name: PARAM.baseCurve, value: 7.8 },
    { name: PARAM.sphere, value: 11 },
    { name: PARAM.totalDiameter, value: 9.6 },
  ];
  const rigid: LocalDocument = {
    eyes: [
      {
        side: "OD",
        ...MEASURES,
        lens: { type: "lens:type:rigid", model: "lens:rigid:fenza", parameters: worn },
      },
    ],
  };

  // r0 8,10 gives Sph +12,50, brought by hand to +12; r0 8,00 then takes it 0,50 down, as its cell said, and
  // not from r0 7,80 over the sphere typed (+13,00).
  it("moves what follows a parameter retouched again from the value in view", () => {
    let document = after(withRetouch(rigid, "OD", PARAM.baseCurve, 8.1));
    document = after(withRetouch(document, "OD", PARAM.sphere, 12));
    const again = withRetouch(document, "OD", PARAM.baseCurve, 8);
    expect(valuesOf(after(again))).toEqual({
      [PARAM.baseCurve]: 8,
      [PARAM.sphere]: 11.5,
      [PARAM.totalDiameter]: 9.6,
    });
    expect(again?.detail).toBe("r0 8,1 → 8, Sph 12 → 11,5.");
  });

  // On a toric ortho-K lens M carries the cylinder with it: putting back the M that K moved must not move the
  // cylinder away from the one the cell showed.
  it("stores what the cell showed when what follows moves more of the lens", () => {
    const eye = { ...MEASURES, sphere: -2.5, cylinder: -1, axis: 180, kSteep: 7.6 };
    const { lens } = compute_first_lens("lens:orthok:vmxt", eye);
    let document: LocalDocument = { eyes: [{ side: "OD", ...eye, lens: lens ?? expect.unreachable() }] };
    document = after(withRetouch(document, "OD", PARAM.kParameter, 7.9));
    document = after(withRetouch(document, "OD", PARAM.mParameter, 2.75));
    const shown = document.eyes[0].lens ?? expect.unreachable();
    const cell = apply_edit(shown.model, eye, shown, PARAM.kParameter, 7.85, { material: shown.material });
    expect(valuesOf(after(withRetouch(document, "OD", PARAM.kParameter, 7.85)))).toEqual(
      parameterValues(cell.parameters),
    );
  });

  // r0 flattened by 0,30 takes the sphere 1,50 up with it, over a proposed +12,50.
  it("drops a retouch that would take the new proposal beyond what its model is made in, and says so", () => {
    const retouched = after(withRetouch(rigid, "OD", PARAM.baseCurve, 8.1));
    expect(valuesOf(retouched)[PARAM.sphere]).toBe(12.5);
    const again = withProposals(retouched, { OD: { rigid: [[PARAM.sphere, 12.5]] } });
    expect(valuesOf(after(again))).toMatchObject({ [PARAM.baseCurve]: 7.8, [PARAM.sphere]: 12.5 });
    expect(after(again).optimisation?.OD?.manual ?? []).toEqual([]);
    expect(again?.detail).toBe(
      "Retouche à la main retirée : r0 OD 8,1, avec la nouvelle proposition elle donnerait Sph 14 hors fabrication (de −33 à 13).",
    );
  });

  it("goes back to the controlled lens when its answers no longer ask for a change", () => {
    const undone = withProposals(after(propose(control, -3)), { OD: {} });
    expect(after(undone).eyes).toEqual(control.eyes);
    expect(controlKindOf(after(undone))).toBe("control");
    expect(undone?.title).toBe("Lentille OD d'avant remise");
  });

  it("is corrected from the controlled lens, only with a reason, and can be put back after several corrections", () => {
    const optimised = after(propose(control, -3));
    expect(withCorrectedLens(optimised, "OD", { [PARAM.totalDiameter]: 10 }, " ")).toBeNull();
    const once = after(withCorrectedLens(optimised, "OD", { [PARAM.totalDiameter]: 10 }, "Refaite"));
    expect(valuesOf(once)).toEqual({ [PARAM.sphere]: -2, [PARAM.totalDiameter]: 10 });
    expect(controlKindOf(once)).toBe("control");

    const twice = after(withCorrectedLens(once, "OD", { [PARAM.sphere]: -1 }, "Essai"));
    const restored = after(withoutCorrection(twice, "OD"));
    expect([restored.eyes, restored.lensCorrections]).toEqual([control.eyes, {}]);
  });
});

it("fills from a topography only the measures that are missing", () => {
  const measures = { kFlat: 7.8, keratoAxis: 0, hvid: null };
  const document: LocalDocument = {
    eyes: [{ side: "OD", kFlat: 7.8, keratometryAxis: 0 }],
    calc: { at: "", eyes: { OD: { measures } } },
  };
  const exam = { kFlat: 8, kSteep: 7.6, kAxis: 15, hvid: 12 } as TopographyPreview;
  expect(withTopography(document, "local_1", "OD", exam)).toMatchObject({
    document: {
      eyes: [{ kFlat: 7.8, kSteep: 7.6, keratometryAxis: 0, hvid: 12, hasTopography: true }],
      calc: { eyes: { OD: { measures: { kFlat: 7.8, kSteep: 7.6, keratoAxis: 0, hvid: 12 } } } },
      topoSources: { OD: "local_1" },
    },
    refused: [],
  });
});

// A typed Ks is taken from 5 to 11 mm, an eccentricity from −1.5 to 2, a visible iris from 8 to 15 mm.
it("fills from a topography only the measures a typed one could be, and says why it leaves the others", () => {
  const document: LocalDocument = {
    eyes: [{ side: "OD", kFlat: 7.8 }],
    calc: { at: "", eyes: { OD: { measures: { kFlat: 7.8, eccentricity: null } } } },
  };
  const exam = { kFlat: 12, kSteep: 11.5, kAxis: 15, eccentricity: 2.4, hvid: 16, pupilDiameter: 4 };
  const { document: filled, refused } = withTopography(document, "local_1", "OD", exam as TopographyPreview);
  const [eye] = filled.eyes ?? [];
  expect([eye.kSteep, eye.eccentricity, eye.hvid, eye.keratometryAxis, eye.pupilDiameter]).toEqual([
    undefined,
    undefined,
    undefined,
    15,
    4,
  ]);
  expect(filled.calc?.eyes?.OD?.measures).toEqual({
    kFlat: 7.8,
    eccentricity: null,
    keratoAxis: 15,
    pupilDiameter: 4,
  });
  // The Kf of the exam is not wanted: the one typed stays, and nothing is said of it.
  expect(refused).toEqual([
    "Ks 11,5 : valeur attendue entre 5 et 11",
    "e plat 2,4 : valeur attendue entre −1,5 et 2",
    "DIV 16 : valeur attendue entre 8 et 15",
  ]);
});

// In millimetres the steep meridian has the shorter radius: an exam's K that would leave Ks longer than the
// K already typed is left out, with the reason the typed field gives.
it.each([
  {
    typed: { kFlat: 7.5 },
    exam: { kFlat: 7.6, kSteep: 7.9 },
    reason:
      "Ks (7,90) doit être inférieur ou égal à Kf (7,50) : en mm, le méridien serré est le plus cambré.",
  },
  {
    typed: { kSteep: 7.9 },
    exam: { kFlat: 7.6, kSteep: 7.4 },
    reason:
      "Ks (7,90) doit être inférieur ou égal à Kf (7,60) : en mm, le méridien serré est le plus cambré.",
  },
])(
  "leaves out an exam's K that would make Ks flatter than the typed K ($typed)",
  ({ typed, exam, reason }) => {
    const document: LocalDocument = {
      eyes: [{ side: "OD", ...typed }],
      calc: { at: "", eyes: { OD: { measures: typed } } },
    };
    const preview = { ...exam, kAxis: 10 } as TopographyPreview;
    const { document: filled, refused } = withTopography(document, "local_1", "OD", preview);
    const [eye] = filled.eyes ?? [];
    expect([eye.kFlat, eye.kSteep, eye.keratometryAxis]).toEqual([typed.kFlat, typed.kSteep, 10]);
    expect(filled.calc?.eyes?.OD?.measures).toEqual({ ...typed, keratoAxis: 10 });
    expect(refused).toEqual([reason]);
  },
);
