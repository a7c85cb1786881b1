import { expect, test } from "vitest";
import type { LensFamily } from "../record/lens-type";
import { otherUnitText, toMm } from "./kerato-unit";
import { changedKeratometry, keratometryOf, measuresFromTopography } from "./keratometry";
import { checkEccentricities, checkRefraction, internalAstigmatism } from "./keratometry-checks";
import { k_order_problem, normalise_measures } from "./measures";

test("normalising keeps finite numbers only, and can be repeated", () => {
  const measures = normalise_measures({
    sphere: "",
    cylinder: 0,
    kFlat: Number.NaN,
    keratometryAxis: 12,
    myopiaControl: 1,
  });
  expect(measures).toMatchObject({
    sphere: null,
    cylinder: 0,
    kFlat: null,
    keratoAxis: 12,
    myopiaControl: false,
  });
  expect(normalise_measures(measures)).toEqual(measures);
});

test("only a coherent keratometry within range is sent", () => {
  expect(k_order_problem({ kFlat: 7.8, kSteep: 7.9 })).toBe(
    "Ks (7,90) doit être inférieur ou égal à Kf (7,80) : en mm, le méridien serré est le plus cambré.",
  );
  expect(keratometryOf({ kFlat: 7.8, kSteep: 7.9, eccentricity: 0.5 })).toEqual({});
  expect(keratometryOf({ kFlat: 7.8, kSteep: 7.8, keratoAxis: 0, pupilDiameter: 40 })).toEqual({
    kFlat: 7.8,
    kSteep: 7.8,
    keratometryAxis: 0,
  });
  // To the hundredth, 7.804 reads 7.80 and 7.805 reads 7.81, whatever binary subtraction makes of them.
  expect(changedKeratometry({ kFlat: 7.8 }, { kFlat: 7.804 })).toBeNull();
  expect(changedKeratometry({ kFlat: 7.8 }, { kFlat: 7.805 })).toEqual({ kFlat: 7.805 });
  expect(changedKeratometry({ kFlat: 7.8, kSteep: 7.6 }, { kFlat: 7.8 })).toEqual({ kFlat: 7.8 });
});

test("a topography replaces the whole keratometry and keeps the refraction", () => {
  expect(
    measuresFromTopography({ kFlat: 8 }, { kFlat: 7, keratoAxis: 30, hvid: 11.2, sphere: -1 }, true),
  ).toMatchObject({
    kFlat: 8,
    keratoAxis: null,
    hvid: 11.2,
    sphere: -1,
    myopiaControl: true,
  });
});

test("radii convert between millimetres and dioptres", () => {
  expect([otherUnitText(8, "mm"), otherUnitText(8, "D"), otherUnitText(0, "mm")]).toEqual([
    "42,19 D",
    "8,00 mm",
    "",
  ]);
  expect([toMm(42.25, "D"), toMm(7.8, "mm"), toMm(0, "D")]).toEqual([7.99, 7.8, null]);
});

test.each<[LensFamily, number, number | null, string[], boolean]>([
  ["orthok", 0.25, 0.45, ["inférieure", "différence"], false],
  ["orthok", 0.71, null, ["supérieure"], false],
  // Differences of exactly 0.15, which binary subtraction overshoots or falls short of.
  ["orthok", 0.5, 0.35, [], false],
  ["orthok", 0.45, 0.3, [], false],
  ["orthok", 0.6, 0.45, [], false],
  ["orthok", 0.5, 0.34, ["différence"], false],
  // Read from a topography with more decimals than are shown: 0,30 and 0,45, 0,70 and 0,55.
  ["orthok", 0.2996, 0.4504, [], false],
  ["orthok", 0.7004, 0.5496, [], false],
  ["orthok", 0.2949, 0.4, ["inférieure"], false],
  ["orthok", -0.1, 0.5, ["bloquée"], true],
  ["rigid", -0.1, 0.5, ["reste possible"], false],
  ["rigid", -0.1, -0.2, ["bloquée"], true],
  ["soft", 0.1, 0.9, [], false],
])("%s with eccentricities %d and %d", (family, flat, steep, words, blocked) => {
  expect(checkEccentricities(family, flat, steep)).toEqual({
    messages: words.map((word) => expect.stringContaining(word)),
    blocked,
  });
});

test("the internal astigmatism is what the cornea leaves unexplained", () => {
  // 337.5 / 7.5 is 45 D: this cornea has 2 D of cylinder, which the plano eye must cancel at right angles.
  const cornea = { kFlat: 337.5 / 43, kSteep: 7.5, keratoAxis: 30 };
  expect(internalAstigmatism(cornea)).toEqual({ cylinder: expect.closeTo(-2), axis: 120, alert: true });
  expect(internalAstigmatism({ ...cornea, cylinder: -2, axis: 30 })).toMatchObject({
    cylinder: expect.closeTo(-0.047, 3),
    alert: false,
  });
  expect(internalAstigmatism({ kFlat: 7.8, kSteep: 7.8, keratoAxis: 0 })).toEqual({
    cylinder: 0,
    axis: null,
    alert: false,
  });
  expect(internalAstigmatism({ kFlat: 7.8, kSteep: 7.6 })).toBeNull();
});

test.each([
  [-0.5, 170, []],
  [0.5, 100, []],
  [-0.5, 40, ["Axes kératométrie/réfraction obliques — vérifier l'adaptation"]],
  [-0.5, 80, ["Axes kératométrie/réfraction inverses — vérifier l'adaptation"]],
  [-1, 10, ["Astigmatisme interne non corrigeable pouvant altérer la qualité de vision"]],
])("a cylinder of %d at %d° on a round cornea", (cylinder, axis, messages) => {
  expect(checkRefraction({ sphere: 0, cylinder, axis }, { kFlat: 7.8, kSteep: 7.8, axis: 10 })).toEqual(
    messages,
  );
});

// +0,50 (−0,75 à 10°) is −0,7523 at the cornea, shown −0,75; +1,00 (−0,75) is −0,7614, shown −0,76.
test.each([
  [0.5, []],
  [1, ["Astigmatisme interne non corrigeable pouvant altérer la qualité de vision"]],
])(
  "a sphere of %d with a cylinder of −0.75 on a round cornea is judged as its internal astigmatism is shown",
  (sphere, messages) => {
    expect(
      checkRefraction({ sphere, cylinder: -0.75, axis: 10 }, { kFlat: 7.8, kSteep: 7.8, axis: 10 }),
    ).toEqual(messages);
  },
);
