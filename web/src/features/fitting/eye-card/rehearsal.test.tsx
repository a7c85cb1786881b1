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
