import { describe, expect, it } from "vitest";
import { lensPlaces } from "./tear-layer-raster";

/** Each pixel on its own: its centre's angle, counter-clockwise from the right, and its distance from the middle. */
function placesOneByOne(radius: number, haloWidth: number) {
  const half = Math.ceil(radius + haloWidth);
  const side = 2 * half;
  const lens = new Map<number, { turn: number; share: number }>();
  const halo = new Map<number, number>();
  for (let row = 0; row < side; row++) {
    for (let column = 0; column < side; column++) {
      const x = column - half + 0.5;
      const y = half - 0.5 - row;
      const distance = Math.hypot(x, y);
      const index = row * side + column;
      if (distance <= radius) {
        const turn = Math.atan2(y, x) / (2 * Math.PI);
        lens.set(index, { turn: turn < 0 ? turn + 1 : turn, share: distance / radius });
      } else if (distance < radius + haloWidth) {
        halo.set(index, 150 * (1 - (distance - radius) / haloWidth));
      }
    }
  }
  return { side, lens, halo };
}

describe("the place of each pixel on the lens", () => {
  it.each([
    [40, 0],
    [40.4, 6.3],
    [73.25, 0],
    [12.5, 3],
  ])("mirrored from an eighth: lens of %f px, halo of %f px", (radius, haloWidth) => {
    const places = lensPlaces(radius, haloWidth);
    const expected = placesOneByOne(radius, haloWidth);
    expect(places.side).toBe(expected.side);

    expect(places.indices.length).toBe(expected.lens.size);
    expect(new Set(places.indices).size).toBe(places.indices.length);
    places.indices.forEach((index, i) => {
      const { turn, share } = expected.lens.get(index) ?? { turn: Number.NaN, share: Number.NaN };
      expect(places.turns[i]).toBeCloseTo(turn, 6);
      expect(places.distances[i]).toBeCloseTo(share, 6);
    });

    const haloAlpha = new Map<number, number>();
    for (let index = 0; index < places.side ** 2; index++) {
      if (places.halo[4 * index + 3] > 0) haloAlpha.set(index, places.halo[4 * index + 3]);
    }
    const visible = [...expected.halo].filter(([, alpha]) => Math.round(alpha) > 0);
    expect(haloAlpha.size).toBe(visible.length);
    for (const [index, alpha] of visible) expect(haloAlpha.get(index)).toBe(Math.round(alpha));
  });
});
