import { expect, test } from "vitest";
import { vignettePixels } from "./vignette";

// On a side of 200 the shade is clear up to 72 pixels from the centre and opaque from 144.
const SIDE = 200;
const pixel = (data: Uint8ClampedArray, row: number, column: number) =>
  Array.from(data.subarray(4 * (row * SIDE + column), 4 * (row * SIDE + column) + 4));

test.each([
  // A corner pixel's centre lies 99.5 × √2 = 140.71 from the centre: (140.71 − 72) / 72 of 255.
  ["a corner", 0, 0, 243],
  // (99.50 − 72) / 72 of 255.
  ["the middle of an edge", 0, 99, 97],
  // 72.50 from the centre: the first step out of the clear disc.
  ["the first pixel beyond the clear disc", 99, 27, 2],
  ["the last pixel within it", 99, 28, 0],
  ["the centre", 99, 99, 0],
])("the shade at %s", (_, row, column, alpha) => {
  const data = vignettePixels(SIDE);
  const mirrored = SIDE - 1;
  for (const [r, c] of [
    [row, column],
    [row, mirrored - column],
    [mirrored - row, column],
    [mirrored - row, mirrored - column],
  ]) {
    expect(pixel(data, r, c)).toEqual([8, 21, 29, alpha]);
  }
});

test("an odd side leaves no pixel unpainted", () => {
  const data = vignettePixels(7);
  // The corners of 7 lie 3 × √2 = 4.24 from the centre, the shade clear up to 2.52: (4.24 − 2.52) / 2.52 of 255.
  expect(data[3]).toBe(174);
  expect(Array.from(data.filter((_, i) => i % 4 === 0))).toEqual(new Array(49).fill(8));
});
