import { describe, expect, test } from "vitest";
import {
  BLANK_REFRACTION,
  compute_first_lens,
  lastSegment,
  normalise_measures,
  PARAM,
  parameterValue,
} from "../lens";
import { bySide } from "../side";
import {
  calculateEye,
  chooseFamily,
  type EyeDraft,
  eyeRefusal,
  measureWarnings,
  startEyeDraft,
  unmadeText,
} from "./eye-calculation";
import {
  chooseEntryFamily,
  chooseEntryModel,
  copyRightEntry,
  EMPTY_ENTRY,
  platformRefusal,
} from "./free-entry";
import { eccentricityOutOfRange, kOutOfRange, outOfRangeText } from "./k-range";
import { parse_refraction_inputs, refractionNumbers } from "./measure-forms";

const AXIS_MISSING = "Calcul impossible : l'axe de réfraction n'est pas renseigné(e) pour cet œil.";
const MYOPE = { sphere: -3, kFlat: 7.8, kSteep: 7.7, keratoAxis: 180, eccentricity: 0.5, hvid: 11.8 };
const NERIO_DS = "lens:rigid:nerio_ds";
const VMX = "lens:orthok:vmxm";
const AS_XL = "lens:rigid:nerio_as_xl";

const calculate = (eye: EyeDraft, birthDate = "1990-01-01") =>
  calculateEye(eye, "OD", { birthDate }, false).result;

test("a refraction form gives the numbers that its texts start with", () => {
  const form = {
    ...BLANK_REFRACTION,
    sphere: "−2,5",
    cylinder: "x",
    axis: "190",
    addition: "0",
    hvid: "11.5 mm",
  };
  expect(parse_refraction_inputs(form)).toEqual({ sphere: -2.5, addition: 0, hvid: 11.5 });
  // Blanks around the sign and the comma are ignored as they are when typed; digits parted by one are no
  // number, as in the field, neither 9 nor 90.
  const spaced = parse_refraction_inputs({ ...form, sphere: "− 2 , 5", axis: "9 0" });
  expect(spaced).toMatchObject({ sphere: -2.5 });
  expect(spaced).not.toHaveProperty("axis");
  expect(refractionNumbers(form)).toMatchObject({ cylinder: null, axis: 190 });
});

describe("an eye's calculation", () => {
  test.each([
    ["follows when it is measured and has none", { measures: MYOPE }, "orthok"],
    ["stays without lens when it has no Kf", { measures: { sphere: -3 } }, null],
    ["keeps its own", { measures: MYOPE, family: "soft" as const }, "soft"],
  ])("the fellow eye's family %s", (_, fellow, family) => {
    const eyes = chooseFamily({ OD: startEyeDraft(), OG: startEyeDraft(fellow) }, "OD", "orthok");
    expect(eyes.OG).toMatchObject({ family, auto: family !== null });
  });

  test("fixed values hold for their own model only", () => {
    const overrides = { [PARAM.baseCurve]: 8.2 };
    const eye = startEyeDraft({ measures: MYOPE, model: NERIO_DS, overrides });
    expect(parameterValue(calculate(eye).lens?.parameters, "baseCurve")).toBe(8.2);

    const other = calculate({ ...eye, model: "lens:rigid:nerio_vantor" });
    expect(other.overrides).toEqual({});
    expect(parameterValue(other.lens?.parameters, "baseCurve")).toBeLessThan(8);
  });

  test("a rigid lens takes the wearer's default material, never that of the family before", () => {
    const orthoK = startEyeDraft({ measures: MYOPE, model: VMX, material: "orthok_material:boston_xo_100" });
    const rigid = {
      ...chooseFamily({ OD: orthoK, OG: orthoK }, "OD", "rigid").OD,
      auto: false,
      model: NERIO_DS,
    };
    expect(calculate(rigid).material).toBe("single_vision:material:boston_eo_58");
    expect(calculate(rigid, `${new Date().getFullYear() - 10}-01-01`).material).toBe(
      "single_vision:material:boston_xo2_141",
    );
  });

  test("the refraction is compared with a coherent cornea, and not for a soft lens", () => {
    const { measures } = startEyeDraft({ measures: { ...MYOPE, cylinder: -1, axis: 90 } });
    expect(measureWarnings({ measures, family: "rigid" })).toHaveLength(2);
    expect(measureWarnings({ measures, family: "soft" })).toEqual([]);
    expect(measureWarnings({ measures: { ...measures, kSteep: 8 }, family: "rigid" })).toEqual([]);
  });
});

describe("a free entry", () => {
  const entryOf = (model: string) => chooseEntryModel({ ...EMPTY_ENTRY, family: "orthok" }, model, "OD", {});

  test("gives its type to the other eye only while that has none", () => {
    const both = chooseEntryFamily(
      bySide(() => EMPTY_ENTRY),
      "OD",
      "rigid",
    );
    expect(chooseEntryFamily(both, "OD", "soft")).toMatchObject({
      OD: { family: "soft" },
      OG: { family: "rigid" },
    });
  });

  test("keeps a material that the next model is made in", () => {
    const pmma = { material: "single_vision:material:pmma", color: "single_vision:color:pmma:blue" };
    const next = (model: string) => chooseEntryModel({ ...entryOf(NERIO_DS), ...pmma }, model, "OD", {});
    expect(next("lens:rigid:nerio_ds_te")).toMatchObject(pmma);
    expect(next("lens:rigid:nerio_vantor").material).toBe("single_vision:material:boston_eo_58");
    // A multifocal model names the same material in its own way: it was taken for another, and the default
    // Boston ES put in its place.
    expect(next("lens:rigid:torvek")).toEqual(
      expect.objectContaining({ material: "multifocal:material:pmma", color: "multifocal:color:pmma:blue" }),
    );
  });

  test.each([
    ["a tint the next model is not made in", "orthok_material:color:contamac_opt_125:light_blue"],
    ["no tint yet", null],
  ])("keeps the fitter's material with %s, its tint left to choose", (_, color) => {
    const material = "orthok_material:contamac_opt_125";
    const next = chooseEntryModel(
      { ...entryOf(VMX), material, color },
      "lens:orthok:vmx_duruzuzodo_sph",
      "OD",
      {},
    );
    expect(next).toMatchObject({ material, color: null });
  });

  test("copied to the left eye, an ortho-K lens turns blue in its default material only", () => {
    const tint = (color: string | null) => lastSegment(color ?? "");
    const right = entryOf(VMX);
    expect([tint(right.color), tint(copyRightEntry(right, {}).color)]).toEqual(["purple", "blue"]);
    const other = { ...right, material: "orthok_material:contamac_opt_125" };
    expect(copyRightEntry(other, {})).toEqual(other);
  });

  test.each([
    [entryOf(VMX), true, null],
    [entryOf(VMX), false, "Connectez-vous à Orvane pour y créer le dossier."],
    [
      { ...entryOf(VMX), color: null },
      true,
      "Matériau et teinte à choisir (OD) pour créer le dossier sur Orvane.",
    ],
    [
      entryOf("lens:rigid:nerio_vantor_bito"),
      true,
      "Orvane ne connaît pas les matériaux de ce modèle (OD) : enregistrez sur ce poste.",
    ],
  ])("is refused by the platform for a stated reason (%#)", (OD, online, reason) => {
    expect(platformRefusal({ OD, OG: EMPTY_ENTRY }, online)).toBe(reason);
  });
});

describe("a K that the model cannot be computed with", () => {
  const computes = (model: string, measures: object) => compute_first_lens(model, measures).lens !== null;

  test.each([
    ["a flat Kf on an ortho-K lens", VMX, { kFlat: 10.6, kSteep: 9 }, ["kFlat"]],
    ["a flat Ks that a flat Kf keeps out of an ortho-K lens", VMX, { kFlat: 10.8, kSteep: 10.7 }, ["kSteep"]],
    ["a steep Kf on a lens of few base curves", AS_XL, { kFlat: 6, kSteep: 5.95 }, ["kFlat"]],
    ["flat K on a lens of few base curves", AS_XL, { kFlat: 9.9, kSteep: 9.8 }, ["kFlat", "kSteep"]],
  ])("%s is named, with the range that computes", (_, model, radii, keys) => {
    const measures = normalise_measures({ ...MYOPE, ...radii });
    expect(computes(model, measures)).toBe(false);
    const beyond = kOutOfRange(model, measures);
    expect(beyond?.keys).toEqual(keys);
    if (!beyond) return;
    // Every key moves by the same amount. At the edge that the eye is beyond a lens comes, a hundredth further none.
    const typed = beyond.values[0];
    const edge = typed > beyond.max ? beyond.max : beyond.min;
    const moved = (radius: number) =>
      Object.fromEntries(beyond.keys.map((key, index) => [key, radius - typed + beyond.values[index]]));
    const further = edge + (typed > edge ? 0.01 : -0.01);
    expect([edge, further].map((radius) => computes(model, { ...measures, ...moved(radius) }))).toEqual([
      true,
      false,
    ]);
  });

  test("is not what stands in the way of a lens that computes, or of a missing sphere", () => {
    expect(kOutOfRange(VMX, normalise_measures(MYOPE))).toBeNull();
    expect(kOutOfRange(NERIO_DS, normalise_measures({ ...MYOPE, sphere: null }))).toBeNull();
  });

  test("nor is it when an eccentricity of 1, a parabola, leaves an ortho-K lens no ellipse to be fitted on", () => {
    const measures = normalise_measures({ ...MYOPE, eccentricity: 1, steepEccentricity: 0.5 });
    expect(kOutOfRange(VMX, measures)).toBeNull();
    expect(eccentricityOutOfRange(VMX, measures)).toMatchObject({
      keys: ["eccentricity"],
      values: [1],
      max: 0.99,
    });
  });
  test("is told in the fitter's unit, the flattest radius being the fewest dioptres", () => {
    const beyond = { keys: ["kFlat"] as const, values: [10], min: 6.75, max: 9 };
    expect([outOfRangeText(beyond, "mm"), outOfRangeText(beyond, "D")]).toEqual([
      "Kf 10,00 mm : hors de ce que le calcul de ce modèle accepte (Kf de 6,75 mm à 9,00 mm).",
      "Kf 33,75 D : hors de ce que le calcul de ce modèle accepte (Kf de 37,50 D à 50,00 D).",
    ]);
    // An exam's Kf just past the end: never written as that end.
    const justPast = { ...beyond, values: [9.0042] };
    expect([outOfRangeText(justPast, "mm"), outOfRangeText(justPast, "D")]).toEqual([
      "Kf 9,004 mm : hors de ce que le calcul de ce modèle accepte (Kf de 6,75 mm à 9,00 mm).",
      "Kf 37,48 D : hors de ce que le calcul de ce modèle accepte (Kf de 37,50 D à 50,00 D).",
    ]);
  });
});

describe("an eye whose measures stand in the way of its lens", () => {
  const ORTHO_K_RANGE = "(e plat de 0,00 à 0,99).";
  const FIELD_RANGE = "(e plat de −1,50 à 2,00).";
  // An ortho-K cornea is an ellipse of positive eccentricity; other models take the field's range.
  test.each([
    [VMX, 1, null, `e plat 1,00 : hors de ce que le calcul de ce modèle accepte ${ORTHO_K_RANGE}`],
    [VMX, 1.5, null, `e plat 1,50 : hors de ce que le calcul de ce modèle accepte ${ORTHO_K_RANGE}`],
    [VMX, 2, null, `e plat 2,00 : hors de ce que le calcul de ce modèle accepte ${ORTHO_K_RANGE}`],
    [VMX, -0.3, null, `e plat −0,30 : hors de ce que le calcul de ce modèle accepte ${ORTHO_K_RANGE}`],
    [VMX, 0.5, 1.2, "e serré 1,20 : hors de ce que le calcul de ce modèle accepte (e serré de 0,00 à 0,99)."],
    [VMX, 0.99, null, null],
    // As an exam gives it, to the thousandth.
    [VMX, 0.992, null, `e plat 0,992 : hors de ce que le calcul de ce modèle accepte ${ORTHO_K_RANGE}`],
    [VMX, -0.004, null, `e plat −0,004 : hors de ce que le calcul de ce modèle accepte ${ORTHO_K_RANGE}`],
    [VMX, 0, null, null],
    [NERIO_DS, 2, null, null],
    [NERIO_DS, -1.5, -1.5, null],
    [NERIO_DS, 2.01, null, `e plat 2,01 : hors de ce que le calcul de ce modèle accepte ${FIELD_RANGE}`],
  ])("%s with e %s and e serré %s: one range, in the check as in its text", (model, e, steep, text) => {
    const eye = startEyeDraft({ measures: { ...MYOPE, eccentricity: e, steepEccentricity: steep }, model });
    const calculation = calculateEye(eye, "OD", {}, false);
    expect(calculation.result.lens === null).toBe(text !== null);
    const beyond = calculation.outOfRange;
    expect(beyond && outOfRangeText(beyond, "mm")).toBe(text);
    expect(calculation.flagged).toEqual(text ? [steep === 1.2 ? "steepEccentricity" : "eccentricity"] : []);
  });

  test.each([
    [
      "Ks steeper in mm than Kf",
      { kFlat: 5, kSteep: 7.46 },
      NERIO_DS,
      ["kFlat", "kSteep"],
      /^Ks \(7,46\) doit être inférieur ou égal à Kf \(5,00\)/,
    ],
    [
      "no flat eccentricity",
      { eccentricity: null },
      VMX,
      ["eccentricity"],
      "Calcul impossible : l'excentricité plate n'est pas renseigné(e) pour cet œil.",
    ],
    ["no Ks", { kSteep: null }, NERIO_DS, ["kSteep"], "Kératométrie manquante (Kf et Ks)."],
    [
      "no addition for a near lens",
      {},
      "lens:orthok:vmxm_near",
      ["addition"],
      "Calcul impossible : l'addition n'est pas renseigné(e) pour cet œil.",
    ],
    ["no iris diameter, which has a default", { hvid: null }, VMX, [], null],
    // Axis 0 would be ordered for a cylinder typed without its axis; a spherical lens does without it.
    ["a cylinder without its axis", { cylinder: -1.5 }, "lens:soft:sovra_t", ["axis"], AXIS_MISSING],
    ["a plus cylinder without its axis", { cylinder: 1.5 }, "lens:soft:sovra_t", ["axis"], AXIS_MISSING],
    ["a cylinder without its axis, for a spherical lens", { cylinder: -1.5 }, "lens:soft:sovra_s", [], null],
    // Nor is a corneal axis of 0 made up for a toric lens on a cornea whose radii differ.
    [
      "a toric cornea without its axis",
      { kSteep: 7.6, keratoAxis: null },
      "lens:rigid:nerio_ds_te",
      ["keratoAxis"],
      /l'axe kératométrique/,
    ],
    // Kept by an earlier version, or given so by the platform: a soft lens would take a base curve from them.
    [
      "a K of 0",
      { kFlat: 0, kSteep: 0 },
      "lens:soft:sovra_s",
      ["kFlat"],
      "Kf 0 : valeur attendue entre 5 et 11",
    ],
    ["a Kf of 12", { kFlat: 12, kSteep: 7.7 }, "lens:soft:sovra_s", ["kFlat"], /^Kf 12 : valeur attendue/],
    ["a corneal axis of 360", { keratoAxis: 360 }, NERIO_DS, ["keratoAxis"], /^Axe K 360 : valeur attendue/],
    ["a sphere of −45", { sphere: -45 }, "lens:soft:sovra_s", ["sphere"], /^Sphère −45 : valeur attendue/],
  ])(
    "with %s computes no lens, marks what is in the way and says why",
    (_, measures, model, flagged, reason) => {
      const eye = startEyeDraft({ measures: { ...MYOPE, ...measures }, model });
      const calculation = calculateEye(eye, "OD", {}, false);
      expect(calculation.result.lens === null).toBe(reason !== null);
      expect(calculation.flagged).toEqual(flagged);
      const refusal = eyeRefusal(calculation, "mm");
      if (reason === null) expect(refusal).toBeNull();
      else expect(refusal).toMatch(reason);
    },
  );
});

test("a lens computed with its steep radius flatter than its flat one cannot be saved as the eye's lens", () => {
  // NERIO Vantor TI takes r0s = Ks + 0.10, 7.80 on its step, over the r0 of 7.75 that this nearly round cornea
  // is given: its flat radius would lie across the steep meridian.
  const measures = { ...MYOPE, kFlat: 7.8, kSteep: 7.68 };
  const calculation = calculateEye(
    startEyeDraft({ measures, model: "lens:rigid:nerio_vantor_ti" }),
    "OD",
    {},
    false,
  );
  expect(unmadeText(calculation)).toBe(
    "La lentille calculée ne se fabrique pas ainsi : r0s (7,80) doit être inférieur ou égal à r0 (7,75) : le méridien serré est le plus cambré.",
  );
});
