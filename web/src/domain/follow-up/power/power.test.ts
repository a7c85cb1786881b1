import { expect, test } from "vitest";
import type { LensRecord } from "@/domain/lens";
import type { OverRefraction } from "../control-entry";
import { byKey, examine, lensOf } from "../test-support";
import { assessPower } from "./assess";
import { categoryOf } from "./categories";
import { materialKeyOf, refractiveIndex } from "./materials";

const rigid = (key: string, values = {}) => lensOf(`rigid:${key}`, { baseCurve: 7.8, sphere: -3, ...values });
const SPHERE = rigid("nerio_ds");
const FRONT = rigid("nerio_zym_te", { cylinder: -1.5, cylinderAxis: 180 });
const BACK = rigid("nerio_as_ti", { steepBaseCurve: 7.5 });
const BOTH = rigid("nerio_bito", { steepBaseCurve: 7.5, cylinder: -1, cylinderAxis: 90 });
const PLAIN_FRONT = rigid("nerio_zym_te", { cylinder: 0, cylinderAxis: 0 });

const assess = (lens: LensRecord, overRef: Partial<OverRefraction>, rotation = {}) =>
  assessPower(examine(lens, { overRef, answers: { rigid: rotation } }));

// The K axis is 0, and the material's 415 / 7.8 is 53.21 D: r'0 7.5 is 55.33 D, 7.4 is 56.08 D, 7.65 is 54.25 D.
// With −1.00 × 80 on r'0 7.5 the eye needs −3.95 / −1.24 × 8.0; r'0 7.60 (54.61 D) takes −1.40 D of it at 0°
// and leaves −3.66 / −0.40: the sphere goes to −3.75, where the back surface kept would have left −3.00.
// biome-ignore format: a table
test.each<[string, LensRecord, Partial<OverRefraction>, Record<string, number>, models: string[]]>([
  ["nothing to add", SPHERE, {}, {}, ["NERIO DS"]],
  ["a sphere, halves away from zero", SPHERE, { sphere: -0.125 }, { sphere: -3.25 }, ["NERIO DS"]],
  ["half a dioptre of cylinder", SPHERE, { cyl: -0.5, axis: 40 }, {}, ["NERIO DS", "NERIO DS TE"]],
  ["a front toric that suits is kept, even on the K axis", FRONT, {}, {}, ["NERIO ZYM TE"]],
  ["so is a bitoric", BOTH, {}, {}, ["NERIO Bito"]],
  ["even with less cylinder than is worth adding", rigid("nerio_zym_te", { cylinder: -0.5, cylinderAxis: 90 }), { sphere: -0.25 }, { sphere: -3.25 }, ["NERIO ZYM", "NERIO ZYM TE"]],
  ["and a bitoric's", rigid("nerio_bito", { steepBaseCurve: 7.5, cylinder: -0.25, cylinderAxis: 90 }), {}, {}, ["NERIO AS TI"]],
  ["more front cylinder", FRONT, { cyl: -0.5, axis: 180 }, { cylinder: -2 }, ["NERIO ZYM TE"]],
  ["−0.62 is not added", PLAIN_FRONT, { cyl: -0.62, axis: 180 }, {}, ["NERIO ZYM", "NERIO ZYM TE"]],
  ["nor −0.625", PLAIN_FRONT, { cyl: -0.625, axis: 180 }, {}, ["NERIO ZYM", "NERIO ZYM TE"]],
  ["−0.63 is", PLAIN_FRONT, { cyl: -0.63, axis: 180 }, { cylinder: -0.75 }, ["NERIO ZYM TE"]],
  ["but a front cylinder keeps less than that", FRONT, { cyl: 0.88, axis: 180 }, { cylinder: -0.5 }, ["NERIO ZYM", "NERIO ZYM TE"]],
  ["down to none", FRONT, { cyl: 1.5, axis: 180 }, { cylinder: 0 }, ["NERIO ZYM"]],
  ["a back toric takes a cylinder along K", BACK, { cyl: -0.75, axis: 180 }, { steepBaseCurve: 7.4 }, ["NERIO AS TI"]],
  ["and across K", BACK, { sphere: 1, cyl: -1, axis: 90 }, { steepBaseCurve: 7.65 }, ["NERIO AS TI"]],
  ["but not down to no toricity: the sphere is then for the steep radius kept", BACK, { sphere: 1.75, cyl: -1.75, axis: 90 }, { sphere: -1.25 }, ["NERIO Bito"]],
  ["the same over-refraction written with a plus cylinder", BACK, { cyl: 1.75, axis: 180 }, { sphere: -1.25 }, ["NERIO Bito"]],
  ["an axis 80° off K moves r'0 alone, and the sphere follows the toricity lost", BACK, { cyl: -1, axis: 80 }, { sphere: -3.75, steepBaseCurve: 7.6 }, ["NERIO AS TI", "NERIO Bito"]],
  ["nor an oblique one", BACK, { cyl: -1, axis: 40 }, {}, ["NERIO Bito"]],
  ["a back toric with too little toricity", rigid("nerio_as_ti", { steepBaseCurve: 7.7 }), {}, {}, ["NERIO AS DT", "NERIO AS TI"]],
  ["0.15 mm is toricity enough, though 7.80 − 7.65 is 0.1499… in binary", rigid("nerio_as_ti", { steepBaseCurve: 7.65 }), {}, {}, ["NERIO AS TI"]],
  ["an addition", rigid("torvek", { addition: 2 }), { add: 0.5 }, { addition: 2.5 }, ["TORVEK"]],
])("%s", (_name, lens, overRef, expected, models) => {
  const { changes, advice } = assess(lens, overRef);
  expect(byKey(changes)).toEqual(expected);
  expect(advice.choices.map(({ model }) => model)).toEqual(models);
});

// Without an over-refraction the lens corrects as it sits, turned: the next one, which will turn alike, needs the same.
test.each([
  ["clockwise", { rotation: 10 }],
  ["anticlockwise", { rotation: 10, rotationDirection: "SIAM" }],
])("a front cylinder less than is worth adding stays when the lens turns %s", (_name, rotation) => {
  const lens = rigid("nerio_zym_te", { sphere: -2, cylinder: -0.5, cylinderAxis: 90 });
  const { changes, result } = assess(lens, {}, rotation);
  expect(byKey(changes)).toEqual({});
  expect(result).toMatchObject({ sphere: -2, cylinder: -0.5, axis: 90, category: "UTE" });
});

test("a lens that turns is ordered with its axis turned the other way", () => {
  const clockwise = assess(FRONT, { sphere: 0.25, cyl: -0.5, axis: 40 }, { rotation: 10 });
  expect(byKey(clockwise.changes)).toEqual({ cylinderAxis: 10 });
  expect(clockwise.advice.messages).toEqual([]);
  const back = assess(
    FRONT,
    { sphere: 0.25, cyl: -0.5, axis: 140 },
    { rotation: 10, rotationDirection: "SIAM" },
  );
  expect(byKey(back.changes)).toEqual({ cylinderAxis: 170 });
  expect(back.summary).toMatchObject([{ value: "10° SIAM (anti-horaire)" }]);
  expect(assess(SPHERE, {}, { rotation: 40 })).toMatchObject({ summary: [], advice: { messages: [] } });
  expect(assess(FRONT, {}, { rotation: 12.5 }).summary).toMatchObject([{ value: "12,5° SAM (horaire)" }]);
});

// biome-ignore format: a table
test.each<[LensRecord, Partial<OverRefraction>, rotation: number, said: string]>([
  [BACK, {}, 15, "pas idéale"],
  [BACK, {}, 31, "pas satisfaisante"],
  [FRONT, { cyl: -0.5, axis: 130 }, 10, "Rotation incohérente"],
  // −1.00 × 90 turned 10° induces −0.35 × 50, which with −0.50 × 175 makes −0.502.
  [BOTH, { cyl: -0.5, axis: 175 }, 10, "Rotation incohérente"],
  [rigid("solance_prog_ds", { addition: 0.5 }), {}, 0, "Addition inférieure à 0,75"],
  [rigid("torvek_ti", { steepBaseCurve: 7.5 }), { cyl: -1, axis: 45 }, 0, "bitorique est indisponible"],
  [rigid("wetrix"), {}, 0, "Gamme du modèle WETRIX inconnue"],
])("advice %#", (lens, overRef, rotation, said) => {
  expect(assess(lens, overRef, { rotation }).advice.messages).toContainEqual(expect.stringContaining(said));
});

// The steep radius kept, or the spherical back, leaves the whole cylinder to the front. 415 / 7.8 − 415 / 7.5 is
// −2.13 D at 0°; crossed with −1.00 × 165 the eye needs −3.05 / −3.04 × 175.3, which a back of 7.40 would nearly
// take, but 7.5 stays: the front would need −1.00 × 165, and the sphere stays −3.00. With +1.75 / −1.75 × 90 the
// eye needs −3.00 / −0.38 × 180, too little toricity to order: on 7.5 that is −1.25 / −1.75 × 90.
// biome-ignore format: a table
test.each<[string, LensRecord, Partial<OverRefraction>, keratoAxis: number, Record<string, number>, warning: string]>([
  ["the steep radius that the over-refraction's axis keeps", BACK, { cyl: -1, axis: 165 }, 0, {}, "Cylindre −1,00 proposé"],
  ["a toricity too small to order", BACK, { sphere: 1.75, cyl: -1.75, axis: 90 }, 0, { sphere: -1.25 }, "Cylindre −1,75 proposé"],
  ["a spherical back, 5° off K", SPHERE, { cyl: -1.75, axis: 180 }, 175, {}, "Cylindre −1,75 proposé"],
  // r'0 7.7 gives −0.69 D at 0°: with −1.75 × 90 the eye needs −1.06 × 90, across K, which a steeper r'0 would add to.
  ["an over-refraction across K that outweighs the toricity", rigid("nerio_as_ti", { steepBaseCurve: 7.7 }), { cyl: -1.75, axis: 90 }, 0, {}, "Cylindre −1,75 proposé"],
])("what %s leaves to the front is said, and the sphere is the one for that back", (_name, lens, overRef, keratoAxis, expected, warning) => {
  const { changes, warning: said } = assessPower(examine(lens, { overRef, settings: { keratoAxis } }));
  expect(byKey(changes)).toEqual(expected);
  expect(said).toContain(warning);
});

test("a cylinder that the lens cannot carry is said, not applied", () => {
  expect(assess(SPHERE, { cyl: -1, axis: 40 })).toMatchObject({
    changes: [],
    warning: expect.stringContaining("Cylindre −1,00 proposé"),
    result: { category: "UTE", axis: 40 },
  });
});

test("category and index are read from the lens", () => {
  const lens = { r0: 7.8, steepR0: 7.8, addition: 0 };
  expect(categoryOf("NERIO Classique", lens)).toBe("US");
  expect(categoryOf("NERIO Zymora Bito", lens)).toBe("UBITO");
  expect(categoryOf("Autre", { ...lens, steepR0: 7.5, addition: 2 })).toBe("MTI");
  expect(categoryOf("Autre", { ...lens, steepR0: 7.79 })).toBe("UTI");
  const materials = ["boston_xo2_141", "boston_es_18", "contamac_opt_125", "other", "unknown"];
  expect(materials.map((key) => refractiveIndex(materialKeyOf(`single_vision:material:${key}`)))).toEqual([
    1.424, 1.443, 1.432, 1.437, 1.415,
  ]);
});

// r0 8.05 / r'0 7.60 at K 8°, with −0.50 / −1.00 × 10 on it: in XO (N = 415) the back is −3.05 D, the eye needs
// −4.05 D at 8.4°, within 8° of K, and 415 / (51.55 + 4.05) is 7.46, ordered 7.45; in PMMA (N = 490) the back is
// −3.60 D, the eye needs −4.60 D, and 490 / (60.87 + 4.60) is 7.48, ordered 7.50. The sphere is −2.00 in both.
test("a lens is ordered with the steep radius of its own material, not of another one looked at", () => {
  const lens = {
    ...rigid("nerio_vantor_ti", { baseCurve: 8.05, steepBaseCurve: 7.6, sphere: -1.5 }),
    material: "single_vision:material:boston_xo_100",
  };
  const overRef = { sphere: -0.5, cyl: -1, axis: 10 };
  const inMaterial = (material?: "XO" | "PMMA") =>
    assessPower(examine(lens, { overRef, settings: { keratoAxis: 8, material } }));
  for (const own of [inMaterial(), inMaterial("XO")]) {
    expect(byKey(own.changes)).toEqual({ steepBaseCurve: 7.45, sphere: -2 });
    expect(own.warning).toBeUndefined();
  }
  const other = inMaterial("PMMA");
  expect(other.result).toMatchObject({ steepR0: 7.5, sphere: -2 });
  expect(other.changes).toEqual([]);
  expect(other.warning).toBe(
    "Calcul fait en PMMA : la lentille contrôlée est en XO, rien n'est appliqué. Un autre matériau se commande dans un nouveau calcul.",
  );
  // A lens whose material is not known here is made in the one the fitter says.
  const unknown = { ...lens, material: "single_vision:material:silicone_acrylate" };
  const said = assessPower(examine(unknown, { overRef, settings: { keratoAxis: 8, material: "PMMA" } }));
  expect(byKey(said.changes)).toEqual({ steepBaseCurve: 7.5, sphere: -2 });
});
