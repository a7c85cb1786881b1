import { expect, test } from "vitest";
import { conic_sag } from "../../back-surface/conic";
import { type EngineEye, eye_from_measures } from "../../engine/eye";
import { PARAM } from "../../record/lens-record";
import { EYE, valuesOf } from "../../test-support";
import { compute_orthok_lens, createLensModel } from "../lens-model";
import { FLAT, STEEP } from "./nodes";
import { kForSag, lensRadius, lensSagAt4, lensSagAt5, pForDrop } from "./reference-lens";

const eyeWith = (changes: EngineEye) => ({ ...eye_from_measures(EYE), ...changes });
const lens = (key: string, changes: EngineEye = {}) =>
  valuesOf(compute_orthok_lens(`lens:orthok:${key}`, eyeWith(changes)));

function computed(key: string, changes: EngineEye = {}) {
  const model = createLensModel("orthok", `lens:orthok:${key}`);
  const fluo = model.computeFluoData({ eye: eyeWith(changes) });
  return { ...model.values, fluo };
}

test("the K and P found for a conic describe that conic again", () => {
  const [sag4, sag5] = [4, 5].map((y) => conic_sag(7.8, 0.75, y));
  const back4 = lensSagAt4(kForSag(sag4 + 0.008));
  const back5 = lensSagAt5(back4, pForDrop(sag5 - sag4));
  expect([back4, back5]).toEqual([expect.closeTo(sag4, 3), expect.closeTo(sag5, 3)]);
  expect(lensRadius(back4, back5)).toBeCloseTo(7.8, 2);
  expect(() => kForSag(3)).toThrow(/^Flèche 3,0000 mm hors de la plage calculable \[0,\d{4} ; 2,\d{4}\]$/);
});

test.each([
  [0.5, 0.4],
  [-0.2, 0.6],
])("a toric lens is fitted to each meridian's own conic (e %d and %d)", (flat, steep) => {
  const { value } = computed("vmxt", { eccentricity: flat, steepEccentricity: steep });
  const reference = [FLAT, STEEP].flatMap((nodes) => [
    value(nodes.referenceRadius),
    value(nodes.referenceEccentricity),
  ]);
  expect(reference).toEqual([7.8, flat, 7.6, steep].map((expected) => expect.closeTo(expected, 6)));
});

test("a spherical lens is fitted a third of the way to the steep meridian", () => {
  expect(computed("vmxm").value(FLAT.referenceRadius)).toBeCloseTo(7.8 - 0.2 / 3, 1);
  // The mean cornea is 0.067 mm steeper than the flat one: 0.3 D more to correct.
  expect(computed("vmxm").value(FLAT.target)).toBeCloseTo(-3.3, 0);
});

test.each([
  ["vmxt", { sphere: -4, cylinder: -1.5 }, -4, -5.5],
  ["vmx_duruzuzodo_te", { sphere: -2, cylinder: -1 }, -2, -3],
  ["vmxht", { sphere: 2.5, cylinder: -1 }, 2.5, 1.5],
  ["vodo_near", { sphere: -4, cylinder: -1, addition: 2.2 }, -3, -4],
  ["vmxht_near", { sphere: 1, cylinder: -1, addition: 2 }, 2.5, 1.5],
])("%s aims at the refraction of each meridian, within its steps", (key, eye, flat, steep) => {
  const { value } = computed(key, eye);
  expect(Math.abs(value(FLAT.target) - flat)).toBeLessThan(0.25);
  expect(Math.abs(value(STEEP.target) - steep)).toBeLessThan(0.35);
});

test.each([
  [null, 10.8],
  [13, 11.6],
  [10.5, 10],
])("an iris of %j gives a diameter of %d", (iris, diameter) => {
  expect(lens("vmxm", { visibleIrisDiameterAt30: iris }).totalDiameter).toBe(diameter);
});

test("Duruzuzodo takes its M from the myopic or the hyperopic formula, by the sphere", () => {
  expect(lens("vmx_duruzuzodo_sph", { sphere: -1 }).mParameter).toBe(lens("vmxm", { sphere: -1 }).mParameter);
  expect(lens("vmx_duruzuzodo_sph", { sphere: 2 }).mParameter).toBe(lens("vmxh", { sphere: 2 }).hParameter);
  expect(lens("vmx_duruzuzodo_te", { sphere: 2 }).cParameter).toBe(lens("vmxht", { sphere: 2 }).cParameter);
});

test.each<[string, EngineEye, number, boolean]>([
  ["vmxm", {}, 6.2, false],
  ["vmxm", { myopiaControl: true }, 5, false],
  ["vmxm_near", { addition: 1.5 }, 5, false],
  ["vmxm_near", { addition: 3, sphere: -0.25 }, 6, true],
  ["vmxh", { sphere: 2 }, 6, true],
  ["vmx_duruzuzodo_sph", {}, 3, false],
])("%s on %j has an optical zone of %d mm", (key, eye, opticalZone, asH) => {
  const { fluo } = computed(key, eye);
  expect([fluo?.meridian?.diam[0], fluo?.asH]).toEqual([expect.closeTo(opticalZone, 9), asH]);
});

test("a given optical complement survives every change but switching myopia control off", () => {
  const complementAfter = (name: string, value: number, control: number) => {
    const model = createLensModel("orthok", "lens:orthok:vmxm");
    const params = { [PARAM.backOpticalZoneDiameter]: -0.5, [PARAM.favor_myopia_control]: control };
    model.computeDependencies({ eye: eyeWith({}), params }, {}, { lastUpdated: { name, value } });
    return model.values.value(PARAM.backOpticalZoneDiameter);
  };
  expect(complementAfter(PARAM.mParameter, 5, 0)).toBe(-0.5);
  expect(complementAfter(PARAM.favor_myopia_control, 0, 1)).toBe(0);
});

test("failures say what is missing", () => {
  expect(() => lens("vmxm", { eccentricity: null })).toThrow(
    "Calcul impossible : l'excentricité plate n'est pas renseigné(e) pour cet œil.",
  );
  expect(() => lens("vmxm_near")).toThrow("l'addition");
  expect(() => lens("nope")).toThrow("Modèle ortho-K inconnu : lens:orthok:nope");
});
