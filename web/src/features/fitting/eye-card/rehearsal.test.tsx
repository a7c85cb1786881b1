import { expect, test } from "vitest";
import { cornea_from_points } from "@/domain/fluorescein";
import { centredLensMap } from "@/views/fluorescein";
import { eyePictureRehearsal, madeUpCardEye } from "./rehearsal";

test("the rehearsal's lens is simulated on its measured surface, as a card with a topography does", () => {
  const { points, measures, lens } = madeUpCardEye();
  expect(cornea_from_points(points)).toMatchObject({ meridianCount: 72 });
  expect(centredLensMap(lens.parameters, lens.model, measures, points)?.tlt.some(Number.isFinite)).toBe(true);
  for (const step of eyePictureRehearsal()) step();
});

// Kept by an earlier version, or given so by the platform: the map drew a tear layer on a cornea of radius 0,
// or of 12 mm, and the share sent it to the support.
test.each([
  ["a K of 0", { kFlat: 0, kSteep: 0 }],
  ["a Kf of 12", { kFlat: 12 }],
  ["an eccentricity of 3", { eccentricity: 3 }],
])("no lens is simulated on %s that its field refuses, without a topography", (_, stored) => {
  const { points, measures, lens } = madeUpCardEye();
  const eye = { ...measures, ...stored };
  expect(centredLensMap(lens.parameters, lens.model, measures, null)?.tlt.some(Number.isFinite)).toBe(true);
  expect(centredLensMap(lens.parameters, lens.model, eye, null)).toBeNull();
  expect(centredLensMap(lens.parameters, lens.model, eye, points)?.tlt.some(Number.isFinite)).toBe(true);
});
