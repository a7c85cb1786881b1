import { describe, expect, test } from "vitest";
import { fitCircle } from "./circle-fit";
import { bandsTitle, COLOUR_STOPS, differenceBands, paletteFor } from "./colour-scales";
import { centrationText, comparisonRows } from "./comparison";
import { topographyDifference } from "./difference";
import { convertTopography } from "./modes";
import { curvatureOf, type Points } from "./points";
import { interpolatePolar, polarGrid, resample } from "./polar-grid";
import { commonCurvatureRange, differenceRange } from "./ranges";
import { rasterise } from "./raster";
import { reshaping, sampleMap, toricCornea } from "./test-corneas";

const QUARTER = Math.PI / 2;
const sphere = sampleMap(() => 43);

describe("polar grid", () => {
  const meridian = (m: number, radii: number[]) =>
    radii.map((a) => ({ m, a, c: 40 + m + a, t: m * QUARTER }));
  const points = [
    ...meridian(3, [3, 1, 0.4, 2]),
    ...meridian(0, [0.4, 1, 2, 3]),
    ...meridian(1, [0.8, 1, 2]),
    ...[0.4, 1, 2].map((radius) => ({ meridian: 2, radius, curvature: 42 + radius, theta: -Math.PI })),
    { m: 0, a: 4, c: null, t: 0 },
    { m: 0, a: 5, c: -1, t: 0 },
    { m: 9, a: 1, c: 99, t: 0.3 },
  ];

  test.each([
    ["along a meridian", 0, 1.5, 41.5],
    ["between meridians, across 360°", -QUARTER / 2, 1, 42.5],
    ["points with long names", Math.PI, 2, 44],
    ["a small central hole", 0, 0, 40.4],
    ["a wide central hole", QUARTER, 0.2, null],
    ["the half of the only measured neighbour", 0.4 * QUARTER, 3, 43],
    ["the half of the unmeasured neighbour", 0.6 * QUARTER, 3, null],
    ["beyond the last measured point", 0, 3.5, null],
  ])("interpolates: %s", (_, angle, radius, expected) => {
    const value = interpolatePolar(polarGrid(points), angle, radius);
    expect(value).toEqual(expected === null ? null : expect.closeTo(expected));
  });

  // With fewer directions than meridians, some meridians lie beside none; radii that fall are found too.
  test.each([
    [24, "rising"],
    [3, "rising"],
    [24, "falling"],
  ])(
    "resampled on %i directions at %s radii, gives in each cell what it gives at that place, NaN for null",
    (directions, order) => {
      // Meridians of different reaches, one of them with a wide central hole, and unevenly spread.
      const uneven = [
        ...points,
        ...meridian(4, [0.7, 1.4, 2.6]).map((point) => ({ ...point, t: 0.3 * QUARTER })),
      ];
      const rising = Array.from({ length: 17 }, (_, ring) => ring * 0.2);
      const radii = order === "rising" ? rising : rising.reverse();
      const table = resample(polarGrid(uneven), directions, radii);
      const byPlace = Float64Array.from(
        { length: directions * radii.length },
        (_, cell) =>
          interpolatePolar(
            polarGrid(uneven),
            (Math.floor(cell / radii.length) / directions) * 4 * QUARTER,
            radii[cell % radii.length],
          ) ?? Number.NaN,
      );
      expect(table).toEqual(byPlace);
      expect(table.filter(Number.isNaN).length).toBeGreaterThan(0);
    },
  );

  test("points of meridians taken in turn, out of order, make meridians in order", () => {
    const at = (m: number, a: number) => ({ m, a, c: 40 + m + a, t: m * QUARTER });
    const grid = polarGrid([
      at(1, 0.5),
      at(0, 2),
      at(0, 0.5),
      at(1, 1),
      at(1, 2),
      at(0, 1),
      at(0, 3),
      at(1, 3),
    ]);
    expect(grid).toEqual([
      { theta: 0, radii: [0.5, 1, 2, 3], values: [40.5, 41, 42, 43] },
      { theta: QUARTER, radii: [0.5, 1, 2, 3], values: [41.5, 42, 43, 44] },
    ]);
  });

  test("a list read as curvatures, then as signed values, gives two grids", () => {
    const flattened = sampleMap(() => -2);
    expect(interpolatePolar(polarGrid(flattened), 0, 1)).toBeNull();
    expect(interpolatePolar(polarGrid(flattened, { signed: true }), 0, 1)).toBe(-2);
  });

  test("three meridians describe no surface", () => {
    const sparse = sampleMap(() => 43, { meridians: 3 });
    expect(interpolatePolar(polarGrid(sparse), 0, 1)).toBeNull();
    expect(topographyDifference(sparse, sphere)).toBeNull();
  });
});

test("a circle is fitted through its points, and none through a line", () => {
  const circle = fitCircle([
    [3, -2],
    [1, 0],
    [-1, -2],
  ]);
  expect(circle).toEqual({ x: expect.closeTo(1), y: expect.closeTo(-2), radius: expect.closeTo(2) });
  expect(
    fitCircle([
      [0, 0],
      [1, 1],
      [2, 2],
    ]),
  ).toBeNull();
});

describe("scales", () => {
  const values = (...runs: [count: number, c: number][]) =>
    runs.flatMap(([count, c]) => Array.from({ length: count }, () => ({ c })));

  test("ranges leave outliers out and keep a least width", () => {
    expect(commonCurvatureRange([values([1, 31], [49, 41.3]), values([48, 45.1], [2, 59], [9, 80])])).toEqual(
      [41, 45.5],
    );
    expect(commonCurvatureRange([values([100, 43.2])])).toEqual([43, 45]);
    expect(commonCurvatureRange([values([99, 43], [50, 70])])).toBeNull();
    expect(differenceRange(values([98, -2.1], [2, 9]))).toEqual([-2.5, 2.5]);
    expect(differenceRange([])).toEqual([-1, 1]);
  });

  /** The range as it was first worked out: the plausible values sorted, the two ranks read, then rounded. */
  function rangeBySorting(maps: Points[]) {
    const plausible = maps
      .flat()
      .map(curvatureOf)
      .filter((c): c is number => c !== null && c >= 30 && c <= 60)
      .sort((a, b) => a - b);
    if (plausible.length < 100) return null;
    const atShare = (share: number) => plausible[Math.max(0, Math.ceil(share * plausible.length) - 1)];
    const low = Math.floor(atShare(0.02) / 0.5) * 0.5;
    return [low, Math.max(Math.ceil(atShare(0.98) / 0.5) * 0.5, low + 2)];
  }

  test("the common range of maps of every kind is that of their values sorted", () => {
    // A fixed sequence of pseudo-random numbers in 0..1, so that a failure shows again.
    let seed = 7;
    const next = () => {
      seed = (seed * 16807) % 2147483647;
      return seed / 2147483647;
    };
    // Values in steps of 0.001 D, as instruments give them, a part of them on the ends of steps of 0.5 D, the
    // bounds of the plausible ones and just beyond, and what is not a curvature.
    const oddities = [30, 60, 29.999, 60.001, 0, -3, null, Number.NaN, Number.POSITIVE_INFINITY, 80];
    const drawValue = (centre: number, width: number) => {
      const draw = next();
      if (draw < 0.05) return oddities[Math.floor(next() * oddities.length)];
      if (draw < 0.3) return Math.round((centre + (next() - 0.5) * width) * 2) / 2;
      return Math.round((centre + (next() - 0.5) * width) * 1000) / 1000;
    };
    const mapOf = (count: number, centre: number, width: number): Points =>
      Array.from({ length: count }, () => {
        const c = drawValue(centre, width);
        return next() < 0.1 ? { curvature: c } : { c };
      });
    // Counts about the least, and around those where a rank moves; narrow maps that the least width widens.
    const counts = [99, 100, 101, 104, 149, 150, 151, 2304];
    const shapes = [
      [43, 0.4],
      [44.2, 3],
      [41, 14],
      [45, 40],
    ];
    let compared = 0;
    for (const count of counts) {
      for (const [centre, width] of shapes) {
        const maps = [mapOf(count, centre, width), mapOf(Math.floor(count / 3), centre + 1, width)];
        for (const shown of [[maps[0]], maps]) {
          expect(commonCurvatureRange(shown), `${count} values about ${centre} D`).toEqual(
            rangeBySorting(shown),
          );
          compared += commonCurvatureRange(shown) ? 1 : 0;
        }
      }
    }
    expect(compared).toBeGreaterThan(40);
  });

  test.each([
    [0, 0.25, 1],
    [1.75, 0.25, 7],
    [1.8, 0.5, 4],
    [7, 1, 7],
    [20, 2, 10],
  ])("differences up to %f D take steps of %f D", (maximum, step, n) => {
    const bands = differenceBands(maximum);
    expect(bands).toMatchObject({ step, n, max: n * step });
    expect([bands.colors[0], bands.colors[n], bands.colors[2 * n]]).toEqual([
      "#2C3E9E",
      "#46B45A",
      "#D62828",
    ]);
  });

  test("the bands' title gives the step and the unchanged band", () => {
    expect(bandsTitle(differenceBands(1))).toBe("Paliers de 0,25 D · vert : inchangé (± 0,125 D)");
  });
});

describe("drawing", () => {
  /** The raster as first written: each pixel read by a call of its own, the four quadrants in turn. */
  function plainRaster(
    points: Points,
    range: [number, number],
    frame: { side: number; radius: number; extent: number },
  ) {
    const { side, radius, extent } = frame;
    const { pixels: colours, low, high } = paletteFor("curvature", range);
    const rings = Math.min(120, Math.max(40, Math.round(radius / 2)));
    const directions = radius > 80 ? 256 : 128;
    const radii = Array.from({ length: rings + 2 }, (_, ring) => (ring / rings) * extent);
    const values = resample(polarGrid(points), directions, radii);
    const width = radii.length;
    const shades = new Float32Array(values.length + 2 * width);
    for (let cell = 0; cell < shades.length; cell++)
      shades[cell] = (values[cell % values.length] - low) * ((colours.length - 1) / (high - low || 1));
    const colourOf = (shade: number) =>
      colours[shade <= 0 ? 0 : shade >= colours.length - 1 ? colours.length - 1 : (shade + 0.5) | 0];
    const pixelAt = (row: number, ring: number) => {
      const [across, along, at] = [row - (row | 0), ring - (ring | 0), (row | 0) * width + (ring | 0)];
      const corners = [shades[at], shades[at + 1], shades[at + width], shades[at + width + 1]];
      const near = corners[0] + (corners[1] - corners[0]) * along;
      const shade = near + (corners[2] + (corners[3] - corners[2]) * along - near) * across;
      if (!Number.isNaN(shade)) return colourOf(shade) | (255 << 24);
      const weights = [
        (1 - along) * (1 - across),
        along * (1 - across),
        (1 - along) * across,
        along * across,
      ];
      let [cover, total] = [0, 0];
      corners.forEach((corner, place) => {
        if (Number.isNaN(corner)) return;
        cover += weights[place];
        total += weights[place] * corner;
      });
      return cover > 0 ? colourOf(total / cover) | ((cover * 255 + 0.5) << 24) : 0;
    };
    const image = new Int32Array(side * side);
    const centre = (side - 1) / 2;
    for (let top = 0; top < side / 2; top++) {
      const y = centre - top;
      for (let left = (side - 1) >> 1; left >= 0; left--) {
        const x = centre - left;
        const ring = Math.sqrt(x * x + y * y) * (rings / radius);
        if (ring >= width - 1) break;
        const slope = ((y / (x + y)) * 4096 + 0.5) | 0;
        const turn = (Math.atan2(slope, 4096 - slope) / (2 * Math.PI)) * directions;
        const [upper, lower, right] = [top * side, (side - 1 - top) * side, side - 1 - left];
        image[upper + right] = pixelAt(turn, ring);
        image[upper + left] = pixelAt(directions / 2 - turn, ring);
        image[lower + left] = pixelAt(directions / 2 + turn, ring);
        image[lower + right] = pixelAt(directions - turn, ring);
      }
    }
    return new Uint8ClampedArray(image.buffer);
  }

  test.each([
    ["a toric cornea on an odd square", toricCornea(30), { side: 101, radius: 50, extent: 5 }],
    [
      "a map with a notch and a short meridian, on an even square",
      sampleMap(({ radius, angle }) =>
        (radius > 3 && angle < 1) || (radius > 2 && angle > 5) ? null : 42 + radius,
      ),
      { side: 146, radius: 72, extent: 4.6 },
    ],
    ["a picture of 256 directions", toricCornea(120), { side: 181, radius: 89, extent: 5 }],
  ] as const)("%s is painted pixel for pixel as reading each pixel alone would", (_, points, frame) => {
    const palette = paletteFor("curvature", [42.2, 44.8]);
    expect(rasterise(polarGrid(points), palette, frame)).toEqual(plainRaster(points, [42.2, 44.8], frame));
  });

  test("maps drawn in turn, of more sizes than are remembered, are each painted as if drawn alone", () => {
    const palette = paletteFor("curvature", [42.2, 44.8]);
    // A full map and a thumbnail of one side differ only by their radius; the others push the first ones out.
    const frames = [30, 25, 20, 15, 28].map((radius) => ({ side: 61, radius, extent: 5 }));
    // Between two measured maps, one that describes no surface, and one that ends halfway.
    const corneas = [
      toricCornea(60),
      sampleMap(() => 43, { meridians: 3 }),
      sampleMap(({ radius }) => (radius > 2 ? null : 44)),
    ];
    [...frames, frames[0], frames[1], frames[4], frames[0]].forEach((frame, turn) => {
      const cornea = corneas[turn % corneas.length];
      expect(rasterise(polarGrid(cornea), palette, frame)).toEqual(plainRaster(cornea, [42.2, 44.8], frame));
    });
  });

  const paint = (points: Points) => {
    const frame = { side: 101, radius: 50, extent: 5 };
    const pixels = rasterise(polarGrid(points), paletteFor("curvature", [42.2, 44.8]), frame);
    return (right: number, up: number) => {
      const at = 4 * ((50 - up) * 101 + 50 + right);
      const [r, g, b, alpha] = pixels.slice(at, at + 4);
      return alpha === 0 ? "none" : `#${((r << 16) | (g << 8) | b).toString(16).toUpperCase()}`;
    };
  };
  const [FLAT, STEEP] = [COLOUR_STOPS[0], COLOUR_STOPS[6]];

  test("a with-the-rule cornea is a vertical bow tie, an oblique one leans the right way", () => {
    const upright = paint(toricCornea(0));
    expect([upright(0, 30), upright(0, -30), upright(30, 0), upright(-30, 0)]).toEqual([
      STEEP,
      STEEP,
      FLAT,
      FLAT,
    ]);
    const oblique = paint(toricCornea(45));
    expect([oblique(20, 20), oblique(-20, -20), oblique(-20, 20), oblique(20, -20)]).toEqual([
      FLAT,
      FLAT,
      STEEP,
      STEEP,
    ]);
  });

  test("what an eyelid hid stays transparent", () => {
    const colourAt = paint(sampleMap(({ y }) => (y > 2 ? null : 45)));
    expect([colourAt(0, 30), colourAt(0, -30), colourAt(48, 0)]).toEqual(["none", STEEP, "none"]);
  });
});

describe("modes", () => {
  test("the tangential curvature of an axial one falling by 1 D/mm falls by 2 D/mm", () => {
    const axial = sampleMap(({ radius }) => 44 - radius, { meridians: 8, rings: 9 }).reverse();
    const { points } = convertTopography(axial, "tangential");
    for (const { a, c } of points) expect(c).toBeCloseTo(44 - 2 * Number(a));
    expect(convertTopography(axial, "tangential").points).toBe(points);
  });

  test.each([
    ["towards the eye", 1],
    ["away from it", -1],
  ])("a bump stands above the sphere when heights count %s", (_, direction) => {
    const bump = (x: number, y: number) => (Math.hypot(x - 2, y) < 0.2 ? 0.03 : 0);
    const cornea = sampleMap(({ x, y, radius }) => ({
      e: direction * (7.8 - Math.sqrt(7.8 ** 2 - radius ** 2) - bump(x, y)),
    }));
    const { points, bfsRadius, range } = convertTopography(cornea, "elevation");
    expect(bfsRadius).toBeCloseTo(7.8, 2);
    expect(points.find(({ a, m }) => m === 0 && Number(a) >= 2)?.c).toBeCloseTo(30, 0);
    expect(range).toEqual([-10, 10]);
  });

  test("without elevations the elevation map is empty", () => {
    expect(convertTopography(sphere, "elevation").points).toEqual([]);
  });
});

describe("difference", () => {
  const treated = (shift: number) =>
    sampleMap(({ x, y }) => 43 + reshaping(Math.hypot(x - shift, y), -3, 2.5));

  test.each([
    ["OD", 0.5, "0,50 mm en nasal"],
    ["OG", -0.5, "0,50 mm en nasal"],
    ["OG", 0.5, "0,50 mm en temporal"],
    ["OD", 0, "0,00 mm (centrée)"],
  ] as const)("%s flattened %f mm to the right", (side, shift, text) => {
    const zone = topographyDifference(sphere, treated(shift))?.zone;
    expect(zone?.diameter).toBeCloseTo(5, 1);
    expect(zone && centrationText(zone, side)).toBe(text);
  });

  test("reads the effect, the ring and the zone that both maps cover", () => {
    const diff = topographyDifference(
      sampleMap(() => 43, { meridians: 50, coverage: 4 }),
      treated(0),
    );
    expect(
      diff && comparisonRows(diff, "OD").map(({ label, value, detail }) => [label, value, detail]),
    ).toEqual([
      ["Effet central", "−2,98 D", "moyenne sur les 2 mm centraux"],
      ["Zone de traitement", "Ø 5,0 mm", "limite où l'écart repasse par 0"],
      ["Décentrement", "0,00 mm (centrée)", ""],
      ["Anneau de cambrure", "+1,50 D", "vers 3,2 mm du centre"],
      ["Zone comparée", "r ≤ 4,0 mm", "mesurée sur les deux cartes"],
    ]);
  });

  test("is read on the grid that its points give", () => {
    const diff = topographyDifference(
      sampleMap(() => 43, { meridians: 50, coverage: 4 }),
      treated(0.5),
    );
    const points = diff?.points ?? [];
    expect(polarGrid(points, { signed: true })).toEqual(polarGrid([...points], { signed: true }));
  });

  test("a weak change has neither zone nor ring", () => {
    const weak = sampleMap(({ radius }) => 43 + reshaping(radius, -0.4, 2.5));
    expect(topographyDifference(sphere, weak)).toMatchObject({ zone: null, ring: null });
  });
});
