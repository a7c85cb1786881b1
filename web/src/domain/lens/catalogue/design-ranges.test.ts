import { describe, expect, test } from "vitest";
import type { FluoMeridian } from "../back-surface/meridian";
import { eye_from_measures } from "../engine/eye";
import { compute_first_lens } from "../first-lens/first-lens";
import { CALCULABLE_MODELS, VANTOR_K } from "../models/calculable-models";
import { lensComputer } from "../models/lens-model";
import { PARAM, parameterKey, parameterName } from "../record/lens-record";
import { EYE } from "../test-support";
import { catalogue, catalogue_entry } from "./catalogue";
import { lens_problems } from "./entered-lens";
import { check_parameter_value, out_of_range_text } from "./parameter-bounds";
import { parameter_groups } from "./parameter-groups";

// Eyes as the calculators take them: keratometry 7 to 8.6 mm, e 0.2 to 0.8, sphere −10 to +6, cylinder to −4,
// iris 11 to 12.5 mm; with and without myopia control and an addition.
const EYES = [7, 7.8, 8.6].flatMap((kFlat) =>
  [0, 0.5].flatMap((toricity) =>
    [0.2, 0.8].flatMap((eccentricity) =>
      [-10, -6, -3, 0, 2, 6].flatMap((sphere) =>
        [0, -4].flatMap((cylinder) =>
          [11, 12.5].flatMap((hvid) =>
            [false, true].flatMap((myopiaControl) =>
              [0, 2.5].map((addition) => ({
                kFlat,
                kSteep: kFlat - toricity,
                keratoAxis: 10,
                eccentricity,
                sphere,
                cylinder,
                axis: 170,
                hvid,
                myopiaControl,
                addition,
                palpebralAperture: 10,
                lowerEyelidPosition: 0.2,
              })),
            ),
          ),
        ),
      ),
    ),
  ),
);

// Myopia control sets the optical zone of VMXM and VODO to 5 mm by an offset: the one computed offset.
const OFFSETS_COMPUTED: Record<string, string[]> = {
  "lens:orthok:vmxm": ["backOpticalZoneDiameter"],
  "lens:orthok:vmxt": ["backFlatOpticalComplementaryDiameter", "backSteepOpticalComplementaryDiameter"],
};

// Open parameters that the catalogue itself gives a default range or setting.
const CATALOGUE_DEFAULTS: string[] = [PARAM.cylinderAxis, PARAM.addition, PARAM.favor_myopia_control];

test.each(CALCULABLE_MODELS.filter(({ id }) => id !== VANTOR_K).map(({ id }) => id))(
  "no value that the engine computes for a first lens of %s falls outside the range of an open parameter",
  (id) => {
    const ownBounds = catalogue_entry(id)?.bounds ?? {};
    const outside = new Set<string>();
    const moved = new Set<string>();
    for (const eye of EYES) {
      for (const { name, value } of compute_first_lens(id, eye).lens?.parameters ?? []) {
        if (ownBounds[name]) continue;
        const text = out_of_range_text(id, name, value);
        if (text) outside.add(text);
        if (value !== 0 && !CATALOGUE_DEFAULTS.includes(name)) moved.add(parameterKey(name));
      }
    }
    expect([...outside]).toEqual([]);
    expect([...moved]).toEqual(OFFSETS_COMPUTED[id] ?? []);
  },
);

const increasing = (values: number[]) =>
  values.every((value, index) => index === 0 || value > values[index - 1]);

/** Zones in order, real radii, a prolate periphery, tears everywhere; spherical zones each flatter. */
function whole({ r, diam, excr, tltr }: FluoMeridian): boolean {
  const spherical = excr.every((e) => e === 0) && !tltr;
  return (
    increasing(diam) &&
    r.every((radius) => Number.isFinite(radius) && radius > 0) &&
    excr.every((e) => e >= 0) &&
    (tltr ?? []).slice(1).every((tears) => tears >= 0) &&
    (!spherical || increasing(r))
  );
}

const rigidLens = lensComputer("rigid");

function meridians(model: string, values: Record<string, number>): FluoMeridian[] {
  const params = Object.fromEntries(
    Object.entries(values).map(([key, value]) => [parameterName(key), value]),
  );
  const fluo = rigidLens(model, eye_from_measures({ ...EYE, addition: 2 }), params).fluo;
  return [fluo?.meridian, fluo?.flatMeridian, fluo?.steepMeridian].flatMap((meridian) => meridian ?? []);
}

// The smallest four-zone lens made (8 mm, on a base curve under 7.35 whose edge radius is 10.5), the widest
// aspheric three-zone lens on the steepest base curve, and the aspheric lens of 9.8 mm on the flattest.
const DS = ["lens:rigid:nerio_ds", { totalDiameter: 8, baseCurve: 7.3 }] as const;
const BITO = [
  "lens:rigid:solance_prog_bito",
  { totalDiameter: 8, baseCurve: 7.3, steepBaseCurve: 7.1 },
] as const;
const AS_XL = ["lens:rigid:nerio_as_xl", { totalDiameter: 11.6, baseCurve: 6.9 }] as const;
const AS = ["lens:rigid:solance_prog_as", { totalDiameter: 9.8, baseCurve: 8.9 }] as const;

describe("at each end of its range a complement leaves the lens whole, one step further it does not", () => {
  test.each<[readonly [string, Record<string, number>], string, number, number]>([
    [DS, "backOpticalZoneDiameter", 0.3, 0.4],
    [DS, "zoneDiameter1", -0.1, -0.2],
    [DS, "zoneDiameter1", 0.3, 0.4],
    [DS, "zoneDiameter2", -0.3, -0.4],
    [DS, "zoneDiameter2", 0.3, 0.4],
    [DS, "peripheralRadius1", -0.55, -0.6],
    [DS, "peripheralRadius1", 0.55, 0.6],
    [DS, "peripheralRadius2", -0.55, -0.6],
    [DS, "peripheralRadius2", 1.95, 2],
    [DS, "peripheralRadius3", -1.95, -2],
    [BITO, "steepPeripheralRadius1", 0.55, 0.6],
    [BITO, "steepPeripheralRadius2", 1.95, 2],
    [BITO, "steepPeripheralRadius3", -1.95, -2],
    [AS_XL, "peripheralRadiusEccentricity1", -0.59, -0.6],
    [AS_XL, "peripheralRadiusEccentricity1", 1.01, 1.02],
    [AS, "edgeClearance", 61, 62],
  ])("%j, %s at %d", ([model, lens], key, end, beyond) => {
    const name = parameterName(key);
    expect(out_of_range_text(model, name, end)).toBeNull();
    expect(meridians(model, { ...lens, [key]: end }).every(whole)).toBe(true);
    expect(out_of_range_text(model, name, beyond)).not.toBeNull();
    expect(meridians(model, { ...lens, [key]: beyond }).every(whole)).toBe(false);
  });
});

// A graded lens's edge clearance is a tear layer, thinner or thicker than the design's: the simulator proposes
// ordering less of it, and its zones stay real lenses' across the range.
test.each([
  ["lens:rigid:nerio_vantor", ["edgeClearance"], { totalDiameter: 9.9, baseCurve: 7.8 }],
  [
    "lens:rigid:nerio_zym_ti",
    ["edgeClearanceAt0", "edgeClearanceAt90"],
    { totalDiameter: 9.9, baseCurve: 7.8, steepBaseCurve: 7.6 },
  ],
] as const)("%s takes an edge clearance from −100 to 100 µm", (model, keys, lens) => {
  for (const [end, beyond] of [
    [-100, -101],
    [100, 101],
    [-10, null],
  ] as const) {
    const clearances = Object.fromEntries(keys.map((key) => [key, end]));
    for (const key of keys) {
      expect(out_of_range_text(model, parameterName(key), end)).toBeNull();
      if (beyond !== null) expect(out_of_range_text(model, parameterName(key), beyond)).not.toBeNull();
    }
    for (const { r, diam } of meridians(model, { ...lens, ...clearances })) {
      expect(increasing(diam)).toBe(true);
      expect(r.every((radius) => Number.isFinite(radius) && radius > 0)).toBe(true);
    }
  }
});

// What the fields of a free entry and of a card say of a value typed outside, r1 = 8 meant as a radius.
test.each<[string, string, number, ReturnType<typeof check_parameter_value>, string | null]>([
  [
    "lens:rigid:kymo",
    PARAM.peripheralRadius1,
    8,
    { level: "error", message: "Hors fabrication : maximum 0,55" },
    "r1 8 hors fabrication (de −0,55 à 0,55)",
  ],
  [
    "lens:rigid:nerio_ds_te",
    PARAM.prism,
    -1,
    { level: "error", message: "Hors fabrication : minimum 0" },
    "Prisme −1 hors fabrication (de 0 à 3)",
  ],
  [
    "lens:orthok:vmxm",
    PARAM.backOpticalZoneDiameter,
    6,
    { level: "error", message: "Hors fabrication : maximum 0,3" },
    "Ozo 6 hors fabrication (de −2,3 à 0,3)",
  ],
  [
    "lens:rigid:solance_prog_ds",
    PARAM.nearVisionSegmentHeight,
    6,
    { level: "error", message: "Hors fabrication : maximum 5,2" },
    "HVP 6 hors fabrication (de 0 à 5,2)",
  ],
  ["lens:orthok:vmxm", PARAM.backOpticalZoneDiameter, -2.3, null, null],
  ["lens:rigid:nerio_vantor_ti", PARAM.edgeClearanceAt90, 61, null, null],
])("%s %s at %d: %j, %s", (model, name, value, check, text) => {
  expect(check_parameter_value(model, name, value)).toEqual(check);
  expect(out_of_range_text(model, name, value)).toBe(text);
});

test("an entered lens with an offset typed as a radius cannot be ordered", () => {
  const values = {
    [PARAM.baseCurve]: 7.8,
    [PARAM.sphere]: -2,
    [PARAM.totalDiameter]: 9.6,
    [PARAM.peripheralRadius1]: 8,
    [PARAM.peripheralRadius2]: 8.6,
  };
  expect(lens_problems("lens:rigid:kymo", values)).toEqual([
    "r1 : hors fabrication : maximum 0,55",
    "r2 : hors fabrication : maximum 1,95",
  ]);
});

test("every value a fitter or the laboratory's staff can type on a model of the catalogue has a range", () => {
  const open = catalogue().flatMap(({ id }) => {
    const { main, secondary } = parameter_groups(id, true);
    return [...main, ...secondary]
      .filter((name) => [1000, -1000].some((far) => out_of_range_text(id, name, far) === null))
      .map((name) => `${id} ${parameterKey(name)}`);
  });
  expect(open).toEqual([]);
});

test.each([
  ["lens:orthok:vmxm", PARAM.centreThicknessComplement, 0.3, 0.31],
  ["lens:orthok:vmxm", PARAM.centreThicknessComplement, -0.1, -0.11],
  ["lens:rigid:nerio_zym", PARAM.gradientComplement, 2, 2.01],
  ["lens:soft:zymora_silicone", PARAM.gradientComplement, -2, -2.01],
  ["lens:rigid:fenza", PARAM.frontOpticalZoneDiameter, 2, 2.1],
  ["lens:rigid:nerio_zym", PARAM.stabilizedFrontOpticalZoneDiameter, -2, -2.1],
  ["lens:orthok:vmxm_near", PARAM.width1, 0.7, 0.71],
  // No smallest diameter in the table: not the placeholder's 5 mm, which is no corneal lens.
  ["lens:rigid:fenza", PARAM.totalDiameter, 7, 6.9],
])("%s %s: %d taken, %d refused", (model, name, end, beyond) => {
  expect(out_of_range_text(model, name, end)).toBeNull();
  expect(out_of_range_text(model, name, beyond)).not.toBeNull();
});
