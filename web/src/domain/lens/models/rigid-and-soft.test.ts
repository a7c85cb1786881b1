import { expect, test } from "vitest";
import { type EngineEye, eye_from_measures } from "../engine/eye";
import { PARAM } from "../record/lens-record";
import { EYE, valuesOf } from "../test-support";
import { type ExtraInput, lensComputer } from "./lens-model";
import { baseCurveAdjustment } from "./rigid/base-curve-adjustment";
import { RIGID_MODELS } from "./rigid/models";

const [computeRigid, computeSoft] = [lensComputer("rigid"), lensComputer("soft")];
const eyeWith = (changes: EngineEye) => ({ ...eye_from_measures({ ...EYE, addition: 2 }), ...changes });
const rigid = (key: string, changes: EngineEye, extra?: ExtraInput) =>
  valuesOf(computeRigid(`lens:rigid:${key}`, eyeWith(changes), {}, extra));

type Case = [key: string, eye: EngineEye, expected: Record<string, number>];

// −3.00 is −2.90 at the cornea, and −4.00 is −3.82.
test.each<Case>([
  ["nerio_vantor", {}, { totalDiameter: 10.2, baseCurve: 7.75, sphere: -3.25 }],
  ["nerio_ds", {}, { totalDiameter: 9.5, baseCurve: 7.8, sphere: -3 }],
  ["torvek", {}, { baseCurve: 7.6, sphere: -4, addition: 2 }],
  ["torvek", { steepKParameter: 7.4, addition: 2.6 }, { baseCurve: 7.6, addition: 3 }],
  ["torvek", { sphere: 1, addition: 1.75 }, { addition: 1.5 }],
  ["torvek_ti", {}, { baseCurve: 7.55 }],
  // Radii typed to the hundredth are compared on that grid: 8.00 − 7.70 is 0.30, not below it.
  ["torvek", { kParameter: 8, steepKParameter: 7.7 }, { baseCurve: 7.85 }],
  ["torvek", { kParameter: 8, steepKParameter: 7.71 }, { baseCurve: 7.75 }],
  ["solance_prog_as", { addition: 4 }, { totalDiameter: 9.8, baseCurve: 7.8, addition: 3.5 }],
  ["solance_prog_ds", { palpebralAperture: 8.8 }, { totalDiameter: 8.5, baseCurve: 7.65 }],
  [
    "solance_prog_ds",
    { palpebralAperture: 8.8, palpebralTonus: "palpebral_tonus:strong" },
    { totalDiameter: 8 },
  ],
  ["solance_prog_ti", { keratometryAxis: 15 }, { totalDiameter: 9, baseCurve: 7.75, cornealAxis: 15 }],
  // The steep radius: correcting the cylinder, held off the cornea, and loosened on a very toric cornea.
  ["nerio_as_ti", {}, { baseCurve: 7.85, steepBaseCurve: 7.7 }],
  ["nerio_as_ti", { cylinder: -4, steepKParameter: 7.5 }, { steepBaseCurve: 7.6 }],
  ["nerio_as_ti", { cylinder: -0.5, steepKParameter: 7.3 }, { steepBaseCurve: 7.5 }],
  // 8.00 − 7.60 is 0.40, not more: the radius that corrects −0.50 at the cornea, 7.98, is kept.
  [
    "nerio_as_ti",
    { kParameter: 8, cylinder: -0.5, steepKParameter: 7.6 },
    { baseCurve: 8.05, steepBaseCurve: 8 },
  ],
  ["nerio_as_ti", { kParameter: 8, cylinder: -0.5, steepKParameter: 7.59 }, { steepBaseCurve: 7.8 }],
  // On a round cornea the front cylinder is the refraction's; on a plano eye it undoes the tear lens.
  [
    "nerio_ds_te",
    { steepKParameter: 7.8, cylinder: -2, refractionAxis: 35 },
    { cylinder: -1.75, cylinderAxis: 35 },
  ],
  ["nerio_ds_te", { steepKParameter: 7.8, refractionAxis: 90 }, { cylinder: -1, cylinderAxis: 90 }],
  ["nerio_ds_te", { steepKParameter: 7.8, refractionAxis: 0 }, { cylinder: -1, cylinderAxis: 180 }],
  ["nerio_ds_te", { cylinder: 0, keratometryAxis: 20 }, { cylinder: -1.25, cylinderAxis: 110 }],
])("rigid %s on %j gives %j", (key, eye, expected) => expect(rigid(key, eye)).toMatchObject(expected));

test("a denser material corrects the same cylinder with less toricity", () => {
  const steep = (material: string) =>
    rigid(
      "nerio_as_ti",
      { cylinder: -4, steepKParameter: 7.1 },
      { material: `single_vision:material:${material}` },
    ).steepBaseCurve;
  // 3.56 D at the cornea, on a base curve of 7.85: 415 / (52.87 + 3.56) and 490 / (62.42 + 3.56).
  expect([steep("boston_xo_100"), steep("pmma")]).toEqual([7.35, 7.45]);
});

test.each<[EngineEye, number]>([
  [{}, 9],
  [{ palpebralAperture: 10.2 }, 10],
  [{ palpebralAperture: 10.2, upperEyelidPosition: 1, lowerEyelidPosition: 0.3, pupilDiameter: 4 }, 10],
  [{ palpebralAperture: 10.2, upperEyelidPosition: 1, lowerEyelidPosition: 0.5, pupilDiameter: 6 }, 8.5],
  [{ palpebralAperture: 11, upperEyelidPosition: 1, lowerEyelidPosition: 0.8 }, 9],
  // 10.50 − 2.50 − 0 leaves 8 mm between the lids, narrower than every diameter: the smallest, 8.5, not an
  // endless one (the height, 3.5 by the iris against 5 measured, and the eyelid rule give none).
  [{ visibleIrisDiameterAt30: 10.5, upperEyelidPosition: 2.5, lowerEyelidPosition: 0, height: 5 }, 8.5],
  // 11.20 − 1.10 − 0.30 is 9.80, 0.50 from the measured aperture: they agree, and 9.80 is kept (9.5).
  // Measured 10.40 is 0.60 away: the aperture rule gives none, and the diameter is the default.
  ...[
    [10.3, 9.5],
    [10.4, 9],
  ].map(([palpebralAperture, diameter]): [EngineEye, number] => [
    {
      palpebralAperture,
      visibleIrisDiameterAt30: 11.2,
      upperEyelidPosition: 1.1,
      lowerEyelidPosition: 0.3,
      pupilDiameter: 4,
    },
    diameter,
  ]),
])("eyelid biometry %j gives a diameter of %d", (eye, diameter) => {
  expect(
    rigid("solance_prog_ds", eye, { preferences: { solanceProgressiveBiometry: true } }).totalDiameter,
  ).toBe(diameter);
});

test.each<Case>([
  ["sovra_s", {}, { totalDiameter: 14.3, baseCurve: 8.4, sphere: -3.25 }],
  ["sovra_s", { visibleIrisDiameterAt30: 10.8 }, { baseCurve: 8.7 }],
  ["sovra_t", { refractionAxis: 190 }, { sphere: -3, cylinder: -0.75, cylinderAxis: 10 }],
  ["sovra_t", { sphere: -8, cylinder: -2 }, { sphere: -7.25, cylinder: -1.75 }],
  ["sovra_t", { cylinder: 0 }, { cylinder: -0.75 }],
  ["zymora_silicone", { visibleIrisDiameterAt30: 12.5 }, { totalDiameter: 14.8, baseCurve: 8.1 }],
  ["ilvo_t", { addition: 2.375 }, { totalDiameter: 14.2, baseCurve: 8.3, addition: 3 }],
  ["sovra_multifocal_near", {}, { totalDiameter: 14, addition: 1.75 }],
  // Halfway between two radii the first offered is made: 7.75 + 0.80 = 8.55 lies 0.15 from 8.40
  // and from 8.70; 7.15 + 0.70 = 7.85 from 7.70 and 8.00, 7.15 + 0.80 = 7.95 from 7.80 and 8.10.
  ["sovra_multifocal_near", { kParameter: 7.8, steepKParameter: 7.7 }, { baseCurve: 8.4 }],
  ["ilvo_t", { kParameter: 7.2, steepKParameter: 7.1 }, { baseCurve: 7.7 }],
  ["sovra_s", { kParameter: 7.2, steepKParameter: 7.1 }, { baseCurve: 7.8 }],
])("soft %s on %j gives %j", (key, eye, expected) => {
  expect(valuesOf(computeSoft(`lens:soft:${key}`, eyeWith(eye)))).toMatchObject(expected);
});

test("failures keep the platform's texts", () => {
  expect(() => rigid("nerio_ds", { vertexDistance: null })).toThrow(
    "missing VertexDistance to compute first intention",
  );
  expect(() => rigid("nerio_ds_te", { cylinder: 0, steepKParameter: 7.8 })).toThrow(
    "lens:interparam:axeext : RawValue is NaN!",
  );
  expect(() => computeRigid("lens:rigid:nerio_vantor", eyeWith({}), { [PARAM.totalDiameter]: 10 })).toThrow(
    "abacus",
  );
  expect(() => computeSoft("lens:soft:sovra_s", eyeWith({}), { [PARAM.totalDiameter]: 14 })).toThrow(
    expect.objectContaining({ status: 501, message: expect.stringContaining("lens group Soft_SOVRA") }),
  );
});

test("every rigid model has a base-curve adjustment; one outside the table is refused", () => {
  const refused = (id: string) => {
    try {
      computeRigid(id, eyeWith({ keratometryAxis: 15 }));
      return false;
    } catch (error) {
      return String(error).includes("no r0 adjustment for this model in the table");
    }
  };
  expect(RIGID_MODELS.map(({ id }) => id).filter(refused)).toEqual([]);
  expect(() => baseCurveAdjustment("lens:rigid:nerio_unknown", 9.6)).toThrow(
    expect.objectContaining({ status: 500, message: "no r0 adjustment for this model in the table" }),
  );
});
