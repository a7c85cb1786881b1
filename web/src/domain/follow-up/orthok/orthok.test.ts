import { describe, expect, test } from "vitest";
import { CALCULABLE_MODELS, compute_first_lens, type LensRecord, PARAM } from "@/domain/lens";
import { EYE, valuesOf } from "@/domain/lens/test-support";
import { lensDifferences } from "../changes";
import type { OverRefraction } from "../control-entry";
import type { Examination } from "../examination";
import { byKey, examine, lensOf } from "../test-support";
import { concludeEye } from "../tools";
import type { CenteringAnswer, OrthoKAnswers, ZoneAnswer } from "./answers";
import { assessOrthoK } from "./assess";
import { readOrthoKLens } from "./lens";

const FIT = { totalDiameter: 10.6, kParameter: 8, pParameter: 8.2 };
const STEEP = { steepKParameter: 7.8, steepPParameter: 8, cParameter: 1 };
const MYOPIA = lensOf("orthok:vmxm", { ...FIT, mParameter: 3 });
const TORIC = lensOf("orthok:vmxt", { ...FIT, mParameter: 3, ...STEEP });
const HYPEROPIA = lensOf("orthok:vmxh", { ...FIT, hParameter: 2 });
const HYPEROPIA_TORIC = lensOf("orthok:vmxht", { ...FIT, hParameter: 2, ...STEEP });
const CONTROL = lensOf("orthok:vmx_duruzuzodo_sph", { ...FIT, mParameter: 3 });
const ROUND_EYE = { ...EYE, kSteep: 7.8, cylinder: 0 };

interface Case extends Partial<Omit<OrthoKAnswers, "centering" | "zone">> {
  over?: Partial<OverRefraction>;
  off?: Partial<CenteringAnswer>;
  zone?: Partial<ZoneAnswer>;
  exam?: Partial<Examination>;
}

/** A wearer who complains of the distance, so that the fit is looked at. `off` is a decentred treatment. */
function examOf(lens: LensRecord, { over, off, zone, exam, ...answers }: Case) {
  const vmx = {
    questionnaire: { complaints: { vl: true } },
    touched: { centering: true, zone: true },
    centering: { acceptable: !off, degree: 1, ring: "uniform", ...off },
    zone: { zone: "correct", degree: 1, ...zone },
    ...answers,
  };
  return examine(lens, { eye: ROUND_EYE, overRef: over, answers: { vmx }, ...exam });
}

const SHORT: Record<string, string> = { totalDiameter: "OT", steepKParameter: "Kp", steepPParameter: "Pp" };

function outcome(lens: LensRecord, given: Case) {
  const { changes, proposal } = assessOrthoK(examOf(lens, given));
  const named = Object.entries(byKey(changes)).map(([key, value]) => [
    SHORT[key] ?? (key.endsWith("Parameter") ? key[0].toUpperCase() : key),
    value,
  ]);
  return { changes: Object.fromEntries(named), said: proposal.messages.join("\n") };
}

type Row = [name: string, lens: LensRecord, given: Case, changes: Record<string, number>, said?: string];

const check = (rows: Row[]) =>
  test.each(rows)("%s", (_name, lens, given, changes, said = "") => {
    expect(outcome(lens, given)).toEqual({ changes, said: expect.stringContaining(said) });
  });

describe("over-refraction", () =>
  // biome-ignore format: a table
  check([
    ["residual myopia raises M", MYOPIA, { over: { sphere: -0.5 } }, { M: 3.5 }],
    ["a morning control allows for the day's regression", MYOPIA, { over: { sphere: -0.5 }, controlTime: "morning" }, { M: 4 }],
    ["M stops at 0", MYOPIA, { over: { sphere: 4 } }, { M: 0 }],
    ["H goes the other way", HYPEROPIA, { over: { sphere: 1 }, controlTime: "morning" }, { H: 2.5 }],
    ["half counts when the tear layer changes", MYOPIA, { over: { sphere: -1 }, tltChange: true }, { M: 3.5 }],
    ["half of a quarter is ordered on a step", MYOPIA, { over: { sphere: -0.25 }, tltChange: true }, { M: 3.25 }],
    ["none counts for another geometry", MYOPIA, { over: { sphere: -1 }, proposedToric: true }, {}, "non prise en compte (variation de Ø"],
    ["a cylinder along K", TORIC, { over: { cyl: -0.5, axis: 165 } }, { C: 1.5 }],
    ["a cylinder across K", TORIC, { over: { cyl: -0.5, axis: 105 } }, { C: 0.5 }],
    ["an oblique cylinder", TORIC, { over: { cyl: -0.5, axis: 16 } }, {}, "Astigmatisme résiduel incohérent"],
    ["a cylinder on a spherical lens", MYOPIA, { over: { cyl: -1 } }, {}, "ne peut pas être compensé"],
    // −0,50 (+0,50 à 75°) is 0 (−0,50 à 165°): the cylinder along K, and no sphere left to move M.
    ["a plus cylinder is read transposed", TORIC, { over: { sphere: -0.5, cyl: 0.5, axis: 75 } }, { C: 1.5 }],
    ["and so is it on a spherical lens", MYOPIA, { over: { sphere: -1, cyl: 1, axis: 90 } }, {}, "ne peut pas être compensé"],
    ["VODO Near is toric even with equal meridians", lensOf("orthok:vodo_near", { ...FIT, mParameter: 3, steepKParameter: 8, cParameter: 0 }), { over: { cyl: -0.5 } }, { C: 0.5 }],
  ]));

describe("diameter", () =>
  // biome-ignore format: a table
  check([
    ["0.4 larger still moves the rest", MYOPIA, { diameter: { status: "tooSmall", change: 0.4 }, zone: { zone: "small" } }, { OT: 11, K: 8.05, M: 2.75 }],
    ["0.6 larger holds the rest", MYOPIA, { diameter: { status: "tooSmall", change: 0.6 }, zone: { zone: "small" }, over: { sphere: -1 } }, { OT: 11.2 }, "Changement de diamètre important"],
    ["never under 10", MYOPIA, { diameter: { status: "tooBig", change: 1 } }, { OT: 10 }],
    ["never over 11.6", lensOf("orthok:vmxm", { ...FIT, totalDiameter: 11.2, mParameter: 3 }), { diameter: { status: "tooSmall", change: 0.8 } }, { OT: 11.6 }],
    ["a lens beyond 11.6 found too small is not made smaller", lensOf("orthok:vmxm", { ...FIT, totalDiameter: 11.8, mParameter: 3 }), { diameter: { status: "tooSmall", change: 0.2 } }, {}],
    ["a lens under 10 found too big is not made larger", lensOf("orthok:vmxm", { ...FIT, totalDiameter: 9.8, mParameter: 3 }), { diameter: { status: "tooBig", change: 0.4 } }, {}],
  ]));

describe("centring", () => {
  const weak = (decentration: number, ringAxis: number | undefined, rest = {}) =>
    ({ off: { decentration, ringAxis, ring: "weaker", ...rest } }) as Case;
  // biome-ignore format: a table
  check([
    ["a double ring", MYOPIA, { off: { acceptable: true, doubleRing: true } }, { P: 8.25 }],
    ["a double ring on a strong lens", lensOf("orthok:vmxm", { ...FIT, mParameter: 6.25 }), { off: { acceptable: true, doubleRing: true } }, { P: 8.25, backOpticalZoneDiameter: -0.2 }],
    ["but not one whose zone is narrowed for myopia control", lensOf("orthok:vmxm", { ...FIT, mParameter: 6.25, favor_myopia_control: 1, backOpticalZoneDiameter: -1.2 }), { off: { acceptable: true, doubleRing: true } }, { P: 8.25 }],
    ["low", MYOPIA, { off: { decentration: 270 } }, { P: 8.25 }],
    ["high, and the over-refraction is dropped", MYOPIA, { off: { decentration: 90 }, over: { sphere: -1 } }, { P: 8.15 }],
    ["low with toricity to spare", TORIC, { off: { decentration: 270 } }, { Pp: 8.05 }],
    ["low with exactly 0.15 of toricity", lensOf("orthok:vmxt", { ...FIT, mParameter: 3, ...STEEP, pParameter: 8.15 }), { off: { decentration: 270 } }, { P: 8.2, Pp: 8.05 }],
    ["along flat, weak flat", TORIC, weak(0, 180), { K: 7.95, P: 8.15, M: 3.25, C: 0.75 }],
    ["along flat, weak steep: toricity stays 0.15", TORIC, weak(180, 90, { degree: 2 }), { P: 8.1, Pp: 7.95 }],
    ["along steep, weak flat: toricity stays 0.15", TORIC, weak(270, 0, { degree: 2 }), { P: 8.25, Pp: 8.1 }],
    ["along steep, weak steep", TORIC, weak(90, 270), { Kp: 7.75, Pp: 7.95, C: 1.25 }],
    ["meridians follow the K axis", TORIC, { ...weak(225, 45), exam: { settings: { keratoAxis: 40 } } }, { K: 7.95, P: 8.15, M: 3.25, C: 0.75 }],
    ["oblique, degree 2", TORIC, weak(45, 0, { degree: 2 }), { P: 8.15, Pp: 7.9 }],
    ["an oblique ring", TORIC, weak(0, 45), {}, "axe oblique"],
    ["no ring axis", TORIC, weak(0, undefined), {}, "Indiquez l'axe"],
    ["an uneven ring on a round cornea", MYOPIA, weak(0, 0, { degree: 2 }), { P: 8.1 }],
    ["an uneven ring on a toric cornea", MYOPIA, { ...weak(0, 0), exam: { eye: { ...EYE, kSteep: 7.3, cylinder: -2.5 } } }, {}, "reprenez le calcul initial"],
    ["toricity seen in fluorescein", MYOPIA, weak(0, 0, { fluoShowsToricity: true }), {}, "K 8,00, K' 7,85, P 8,20, P' 8,00"],
    ["hyperopia moves K with P, and H with K", HYPEROPIA, { off: { decentration: 90 } }, { K: 7.95, P: 8.15, H: 1.75 }],
    ["hyperopia degree 2 is the staff's", HYPEROPIA_TORIC, weak(0, 0, { degree: 2 }), {}, "réservé à Tavrelis"],
    ["hyperopia findings that disagree", HYPEROPIA, { off: { decentration: 90 }, zone: { zone: "blueIsland" } }, {}, "sens contraires"],
    ["hyperopia findings that agree do not add up", HYPEROPIA, { off: { decentration: 270 }, zone: { zone: "blueIsland", degree: 2 } }, { K: 8.1, P: 8.3, H: 2.5 }, "îlot bleu central, VMX H"],
  ]);
});

describe("toric proposal from a fluorescein toricity", () => {
  const lens = lensOf("orthok:vmxm", {
    totalDiameter: 10.6,
    kParameter: 7.8,
    pParameter: 7.9,
    mParameter: 3,
  });
  const shown = { off: { decentration: 0, ring: "weaker", fluoShowsToricity: true } } as Case;
  // Kf − Ks decides, unrounded, whether the four curves move up by 0.05.
  test.each([
    [0.07, "K 7,80, K' 7,65, P 7,90, P' 7,70"],
    [0.0700001, "K 7,85, K' 7,70, P 7,95, P' 7,75"],
    [0.072, "K 7,85, K' 7,70, P 7,95, P' 7,75"],
    [0.0749, "K 7,85, K' 7,70, P 7,95, P' 7,75"],
    [0.1, "K 7,85, K' 7,70, P 7,95, P' 7,75"],
  ])("Kf − Ks %d proposes %s", (difference, curves) => {
    const eye = { ...ROUND_EYE, kSteep: 7.8 - difference };
    expect(outcome(lens, { ...shown, exam: { eye } }).said).toContain(curves);
  });
});

describe("treatment zone", () => {
  const circular = { zone: { zone: "circularUnderCorrection" } } as const;
  // biome-ignore format: a table
  check([
    ["under-correction", TORIC, { zone: { zone: "underCorrection" } }, { K: 7.95, Kp: 7.75, M: 3.25 }],
    ["a blue island, with half the over-refraction", MYOPIA, { zone: { zone: "blueIsland" }, over: { sphere: -0.5 } }, { K: 8.1, M: 2.75 }],
    ["a red island with keratitis", MYOPIA, { zone: { zone: "redIsland", withKps: true } }, { K: 7.95, M: 3.25 }],
    ["a very tight lens, for a fitter", MYOPIA, { zone: { zone: "redIsland", veryTightFluo: true } }, {}, "sans kératite"],
    ["a very tight lens, for the staff", MYOPIA, { zone: { zone: "redIsland", veryTightFluo: true }, exam: { tavrelis: true } }, { K: 8.3, M: 1.5 }],
    ["circular, too early", CONTROL, circular, {}, "plus longtemps"],
    ["circular, after a month", CONTROL, { ...circular, questionnaire: { nights: 30 } }, { complementaryTearLayerThicknessAtFirstRadiusEnd: -15 }],
    ["circular and over-corrected", CONTROL, { ...circular, over: { sphere: 1 } }, { M: 2.5, complementaryTearLayerThicknessAtFirstRadiusEnd: -15 }],
    ["circular, the second time", CONTROL, { ...circular, over: { sphere: 1 }, rank: 2 }, { M: 2 }, "M d'origine (3,00)"],
  ]);
});

describe("a hyperopia lens's H and C follow K and K' as the engine ties them", () => {
  // On this conic cornea the reference radii are Kf and Ks themselves and the flat power is the sphere, +2;
  // the steep one is 2 − 1 = +1. So H = (K − (7.80 − 2 × 0.2 − 0.2) − 0.2) / 0.2 = 5 (K − 7.40), the steep
  // meridian's H − C = (K' − (7.60 − 1 × 0.2 − 0.2) − 0.2) / 0.2 = 5 (K' − 7.40), and C = 5 (K − K').
  const eye = { ...EYE, kFlat: 7.8, kSteep: 7.6, eccentricity: 0.5, sphere: 2, cylinder: -1, axis: 0 };
  const round = { ...eye, kSteep: 7.8, cylinder: 0 };
  const curves = { totalDiameter: 10.6, kParameter: 7.8, pParameter: 7.85 };
  const spherical = lensOf("orthok:vmxh", { ...curves, hParameter: 2 });
  const toric = lensOf("orthok:vmxht", {
    ...curves,
    steepKParameter: 7.6,
    steepPParameter: 7.65,
    hParameter: 2,
    cParameter: 1,
  });
  type HyperopiaRow = [
    name: string,
    lens: LensRecord,
    eye: typeof eye,
    given: Case,
    changes: Record<string, number>,
  ];
  // biome-ignore format: a table
  const rows: HyperopiaRow[] = [
    ["a steeper lens for a decentred one", spherical, round, { off: { decentration: 90 } }, { K: 7.75, P: 7.8, H: 1.75 }],
    ["a flatter one for a blue island", spherical, round, { zone: { zone: "blueIsland" } }, { K: 7.85, P: 7.9, H: 2.25 }],
    ["both meridians steeper: C stays", toric, eye, { off: { decentration: 90 } }, { K: 7.75, Kp: 7.55, P: 7.8, Pp: 7.6, H: 1.75 }],
    ["the flat one flatter by 0.10", toric, eye, { zone: { zone: "blueIsland", degree: 2 } }, { K: 7.9, P: 7.95, H: 2.5, C: 1.5 }],
    ["the steep one flatter", toric, eye, { off: { decentration: 270 } }, { Kp: 7.65, Pp: 7.7, C: 0.75 }],
  ];
  test.each(rows)("%s", (_name, lens, measures, answers, changes) => {
    const given = { ...answers, exam: { eye: measures } };
    expect(outcome(lens, given).changes).toEqual(changes);
    // Told the new curves, the engine gives this eye the same H and C.
    const { K, Kp, P, Pp, M: H, C } = assessOrthoK(examOf(lens, given)).proposal.lens;
    const steep: Record<string, number> =
      lens === toric ? { [PARAM.steepKParameter]: Kp, [PARAM.steepPParameter]: Pp } : {};
    const fixed = { [PARAM.kParameter]: K, [PARAM.pParameter]: P, ...steep };
    const computed = valuesOf(compute_first_lens(lens.model as string, measures, {}, fixed).lens);
    expect(computed).toMatchObject(lens === toric ? { hParameter: H, cParameter: C } : { hParameter: H });
  });
});

describe("a toric myopia lens's C follows the steep meridian's steepening beyond the flat one's", () => {
  // The engine keeps K + 0.2 M on the flat meridian and K' + 0.2 (M + C) on the steep one: a steeper K raises
  // M by 5 a millimetre, and C moves by 5 (ΔK − ΔK'), so that it stays when both meridians move together.
  const eye = { ...EYE, kFlat: 7.8, kSteep: 7.6, eccentricity: 0.5, sphere: -3, cylinder: -1, axis: 0 };
  const first = compute_first_lens("lens:orthok:vmxt", eye, {}).lens;
  const lens = { ...(first as LensRecord), model: "lens:orthok:vmxt" };
  const before = valuesOf(first);
  // biome-ignore format: a table
  const rows: [name: string, given: Case, dM: number, dC: number][] = [
    ["both meridians steeper by 0.05: M +0.25, C stays", { zone: { zone: "underCorrection" } }, 0.25, 0],
    ["both flatter by 0.05: M −0.25, C stays", { zone: { zone: "small" } }, -0.25, 0],
  ];
  test.each(rows)("%s", (_name, answers, dM, dC) => {
    const given = { ...answers, exam: { eye } };
    const { K, Kp, P, Pp, M, C } = assessOrthoK(examOf(lens, given)).proposal.lens;
    expect([M - before.mParameter, C - before.cParameter].map((d) => Math.round(d * 100) / 100)).toEqual([
      dM,
      dC,
    ]);
    // Told the new curves, the engine gives this eye the same M and C.
    const fixed = {
      [PARAM.kParameter]: K,
      [PARAM.pParameter]: P,
      [PARAM.steepKParameter]: Kp,
      [PARAM.steepPParameter]: Pp,
    };
    const computed = valuesOf(compute_first_lens("lens:orthok:vmxt", eye, {}, fixed).lens);
    expect(computed).toMatchObject({ mParameter: M, cParameter: C });
  });
});

describe("a myopia-control lens's M follows K the way the engine gave it, by the sphere", () => {
  // The engine gives this lens's M the myopia way below +0.01 and the hyperopia way from it: on the round
  // conic cornea M = 5 (8.45 − K) for a −3.00 eye and 5 (K − 7.40) for a +2.00 one, so a
  // steeper K raises the first and lowers the second.
  const model = "lens:orthok:vmx_duruzuzodo_sph";
  // biome-ignore format: a table
  const rows: [name: string, sphere: number, zone: ZoneAnswer["zone"], M: number][] = [
    ["myopic, under-corrected: steeper, M up", -3, "underCorrection", 3.5],
    ["myopic, small zone: flatter, M down", -3, "small", 3],
    ["hyperopic, under-corrected: steeper, M down", 2, "underCorrection", 1.75],
    ["hyperopic, small zone: flatter, M up", 2, "small", 2.25],
  ];
  test.each(rows)("%s", (_name, sphere, zone, M) => {
    const eye = { ...EYE, kFlat: 7.8, kSteep: 7.8, eccentricity: 0.5, sphere, cylinder: 0, axis: 0 };
    const lens = { ...(compute_first_lens(model, eye, {}).lens as LensRecord), model };
    const proposed = assessOrthoK(examOf(lens, { zone: { zone }, exam: { eye } })).proposal.lens;
    expect(proposed.M).toBe(M);
    // Told the new curves, the engine gives this eye the same M.
    const fixed = { [PARAM.kParameter]: proposed.K, [PARAM.pParameter]: proposed.P };
    expect(valuesOf(compute_first_lens(model, eye, {}, fixed).lens).mParameter).toBe(M);
  });

  // The same lenses, M 3.25 and 2.00 at K 7.80, and a residual sphere: the engine's M grows by about 1.1 for
  // each dioptre of myopia on the first eye, and by 1 for each dioptre of hyperopia on the second.
  // biome-ignore format: a table
  const refracted: [name: string, sphere: number, over: number, M: number][] = [
    ["myopic, residual myopia: M up", -3, -0.5, 3.75],
    ["myopic, over-corrected: M down", -3, 0.5, 2.75],
    ["hyperopic, residual hyperopia: M up", 2, 0.5, 2.5],
    ["hyperopic, over-corrected: M down", 2, -0.5, 1.5],
  ];
  test.each(refracted)("%s", (_name, sphere, over, M) => {
    const eye = { ...EYE, kFlat: 7.8, kSteep: 7.8, eccentricity: 0.5, sphere, cylinder: 0, axis: 0 };
    const lens = { ...(compute_first_lens(model, eye, {}).lens as LensRecord), model };
    const proposed = assessOrthoK(examOf(lens, { over: { sphere: over }, exam: { eye } })).proposal.lens;
    expect(proposed.M).toBe(M);
    // Told the sphere with the over-refraction, the engine gives the same M for the same curves.
    const fixed = { [PARAM.kParameter]: proposed.K, [PARAM.pParameter]: proposed.P };
    const seen = compute_first_lens(model, { ...eye, sphere: sphere + over }, {}, fixed).lens;
    expect(valuesOf(seen).mParameter).toBe(M);
  });
});

describe("a lens left to the fitter or the assistance is not called suitable", () => {
  const weak = { decentration: 0, ring: "weaker" } as const;
  // biome-ignore format: a table
  const rows: [name: string, lens: LensRecord, given: Case, referred: boolean, changes: Record<string, number>][] = [
    ["hyperopia findings that disagree", HYPEROPIA, { off: { decentration: 90 }, zone: { zone: "blueIsland" } }, true, {}],
    ["a weak ring with no axis given", TORIC, { off: weak }, true, {}],
    ["a ring weak in an oblique axis", TORIC, { off: { ...weak, ringAxis: 45 } }, true, {}],
    ["a red island without keratitis", MYOPIA, { zone: { zone: "redIsland" } }, true, {}],
    ["a cylinder that this geometry cannot take", MYOPIA, { over: { cyl: -1 } }, true, {}],
    ["a toric cornea under a spherical lens", MYOPIA, { off: { ...weak, ringAxis: 0 }, exam: { eye: { ...EYE, kSteep: 7.3, cylinder: -2.5 } } }, true, {}],
    ["the same with a change to apply", MYOPIA, { off: { decentration: 270 }, zone: { zone: "redIsland" } }, true, { P: 8.25 }],
    ["care advice alone", MYOPIA, { questionnaire: { complaints: { vl: true }, product: "multipurpose" } }, false, {}],
    ["more nights asked for", CONTROL, { zone: { zone: "circularUnderCorrection" } }, false, {}],
    ["a satisfied wearer", MYOPIA, { zone: { zone: "redIsland" }, questionnaire: { corneaHealthy: true } }, false, {}],
  ];
  test.each(rows)("%s", (_name, lens, given, referred, changes) => {
    expect(assessOrthoK(examOf(lens, given)).referred).toBe(referred);
    expect(outcome(lens, given).changes).toEqual(changes);
  });
});

test("the lens is kept when it is too early or the wearer is satisfied, whatever the fit", () => {
  const decentred = { off: { decentration: 90 }, over: { sphere: -1 } } as const;
  expect(outcome(MYOPIA, { ...decentred, questionnaire: { nights: 5, product: "multipurpose" } })).toEqual({
    changes: {},
    said: "Un contrôle à 10 nuits est préconisé avant toute modification.",
  });
  expect(outcome(MYOPIA, { ...decentred, questionnaire: { nights: 7 } }).changes).toEqual({ P: 8.15 });
  // The over-refraction counts for nothing in a kept lens, and fully in a changed one.
  const refracted = { over: { sphere: -1 }, questionnaire: { nights: 5 } };
  expect(assessOrthoK(examOf(MYOPIA, refracted)).weight).toBe(0);
  expect(assessOrthoK(examOf(MYOPIA, { ...refracted, questionnaire: { nights: 7 } })).weight).toBe(1);
  expect(outcome(HYPEROPIA, { ...decentred, questionnaire: { nights: 9 } }).changes).toEqual({});
  const questionnaire = {
    corneaHealthy: true,
    complaints: { halos: true },
    product: "multipurpose",
  } as const;
  expect(outcome(MYOPIA, { ...decentred, questionnaire })).toEqual({
    changes: {},
    said: expect.stringMatching(/^Un produit oxydant.*\n.*conserver la lentille actuelle\.$/),
  });
});

test("the map fills a group until the fitter touches it", () => {
  const detected = {
    centering: { acceptable: false, decentration: 270, degree: 1, ring: "uniform" },
    zone: { zone: "small", degree: 1 },
    centre: "",
  } as const;
  const { changes, summary } = assessOrthoK(
    examOf(MYOPIA, { touched: { centering: false, zone: true }, exam: { detected } }),
  );
  expect(byKey(changes)).toEqual({ pParameter: 8.25 });
  expect([...new Set(summary.map(({ group }) => group))]).toEqual([
    "Questionnaire porteur",
    "Centrage du traitement et anneau rouge (lu sur la différentielle)",
    "Qualité de la zone de traitement",
  ]);
  expect(assessOrthoK(examine(MYOPIA))).toMatchObject({ changes: [], summary: [] });

  // A ring beyond the maps is left unanswered: nothing moves until the fitter tells its shape.
  const unreached = { ...detected, centering: { acceptable: false, decentration: 270, degree: 1 } } as const;
  const waiting = assessOrthoK(
    examOf(MYOPIA, { touched: { centering: false, zone: true }, exam: { detected: unreached } }),
  );
  expect(waiting.changes).toEqual([]);
  expect(waiting.proposal.messages).toContainEqual(expect.stringContaining("Indiquez la forme de l'anneau"));
  expect(waiting.answers.centering.ring).toBeUndefined();
});

test.each(CALCULABLE_MODELS.filter(({ family }) => family === "orthok"))(
  "$label is stored exactly as proposed",
  ({ id }) => {
    const eye = { ...EYE, kSteep: 7.45, cylinder: -1.75, sphere: id.includes("vmxh") ? 3 : -3, addition: 2 };
    const lens = compute_first_lens(id, eye).lens as LensRecord;
    const cases: Case[] = [
      { over: { sphere: -0.5 } },
      { diameter: { status: "tooSmall", change: 0.8 } },
      { zone: { zone: "blueIsland" }, over: { sphere: -0.25 } },
    ];
    for (const given of cases) {
      const exam = examOf(lens, { ...given, exam: { eye } });
      const { proposal } = assessOrthoK(exam);
      expect(proposal.lens).not.toEqual(readOrthoKLens(lens));
      expect(readOrthoKLens(concludeEye(exam).proposed)).toEqual(proposal.lens);
    }
  },
);

test("a new diameter alone leaves the optical zone, which follows K, P and M", () => {
  const eye = { ...EYE, hvid: 11, eccentricity: 0.3, sphere: -3.5 };
  const { lens } = compute_first_lens("lens:orthok:vmxm", eye, {}, { [PARAM.favor_myopia_control]: 1 });
  const exam = examOf(lens as LensRecord, { diameter: { status: "tooSmall", change: 1 }, exam: { eye } });
  expect(Object.keys(lensDifferences(lens, concludeEye(exam).proposed))).toEqual([PARAM.totalDiameter]);
});
