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
    expect(pixel(data, r, c)).toEqual(alpha > 0 ? [8, 21, 29, alpha] : [0, 0, 0, 0]);
  }
});

test("on an odd side, the middle row and column are those of the shade too", () => {
  // The shade is clear up to 2.52 pixels from the centre and opaque from 5.04; a corner pixel's centre lies
  // 3 × √2 = 4.24 from it: (4.24 − 2.52) / 2.52 of 255 = 174.
  const alphas = Array.from(vignettePixels(7).filter((_, i) => i % 4 === 3));
  expect(alphas).toEqual(
    [
      [174, 110, 65, 49, 65, 110, 174],
      [110, 31, 0, 0, 0, 31, 110],
      [65, 0, 0, 0, 0, 0, 65],
      [49, 0, 0, 0, 0, 0, 49],
      [65, 0, 0, 0, 0, 0, 65],
      [110, 31, 0, 0, 0, 31, 110],
      [174, 110, 65, 49, 65, 110, 174],
    ].flat(),
  );
});

test.each([120, 45])(
  "mirrored from an eighth, every pixel of a side of %i is what its own distance gives",
  (side) => {
    const [clear, dark] = [0.36 * side, 0.72 * side];
    const expected = new Uint8ClampedArray(4 * side * side);
    for (let row = 0; row < side; row++) {
      for (let column = 0; column < side; column++) {
        const share = (Math.hypot(column + 0.5 - side / 2, row + 0.5 - side / 2) - clear) / (dark - clear);
        if (share > 0)
          expected.set([8, 21, 29, Math.round(255 * Math.min(share, 1))], 4 * (row * side + column));
      }
    }
    expect(vignettePixels(side)).toEqual(expected);
  },
);
