import { describe, expect, test } from "vitest";
import { TURN } from "@/domain/topography";
import { sampleMap } from "@/domain/topography/test-corneas";
import { type BackSurface, twoMeridianSurface } from "./back-surface";
import { fluoColour } from "./colour";
import { type Sag, sagAtPoint } from "./geometry";
import { conicCorneaOf, keratometryCornea } from "./keratometry-cornea";
import { cornea_from_points } from "./measured-cornea";
import { blinkOffset, limitOffset } from "./offset";
import { joinCurves } from "./profile";
import { meridianSection } from "./section";
import { backSurfaceOf } from "./simulate";
import { tear_layer_map, tearLayerAt } from "./tear-layer";
import { specOf } from "./test-lenses";

const sphereSag = (radius: number, r: number) => radius - Math.sqrt(radius ** 2 - r ** 2);
const sphere = (radius: number) => keratometryCornea(conicCorneaOf({ kFlat: radius, eccentricity: 0 }));

function sphericalLens(radius: number, tltCentre = 0, diameter = 9) {
  const profile = joinCurves([{ radius, diameter }]);
  return twoMeridianSurface({ diameter, axisDeg: 0 }, profile, profile, tltCentre);
}

const extremes = (values: Float32Array) => [
  values.reduce((a, b) => Math.min(a, b)),
  values.reduce((a, b) => Math.max(a, b)),
];

describe("the tear layer", () => {
  test("a lens that matches the cornea sinks by its apical clearance and leaves no tears", () => {
    const map = tear_layer_map(sphericalLens(7.8, 20), sphere(7.8));
    expect(map.enfoncement).toBeCloseTo(0.02, 9);
    for (const value of extremes(map.tlt)) expect(value).toBeCloseTo(0, 6);
  });

  test("a steep lens pools at the centre and a flat one bears there, by the difference of their sags", () => {
    const steep = tear_layer_map(sphericalLens(7.6), sphere(7.8));
    expect(steep.tlt[0]).toBeCloseTo((sphereSag(7.6, 4.5) - sphereSag(7.8, 4.5)) * 1000, 3);
    expect(steep.edgeTlt).toBeCloseTo(0, 3);
    const flat = tear_layer_map(sphericalLens(8), sphere(7.8));
    expect(flat.tlt[0]).toBeCloseTo(0, 3);
    expect(flat.edgeTlt).toBeCloseTo((sphereSag(7.8, 4.5) - sphereSag(8, 4.5)) * 1000, 3);
  });

  test("the cornea read under one lens serves the next only when their grids agree", () => {
    const cornea = sphere(7.8);
    for (const [radius, diameter] of [
      [7.6, 9],
      [7.6, 8],
      [7.5, 8],
      [7.6, 9],
    ]) {
      const map = tear_layer_map(sphericalLens(radius, 0, diameter), cornea);
      const pool = (sphereSag(radius, diameter / 2) - sphereSag(7.8, diameter / 2)) * 1000;
      expect(map.tlt[0]).toBeCloseTo(pool, 3);
    }
  });

  test("a spherical lens bears along the flat axis of a toric cornea, counted anticlockwise", () => {
    const cornea = keratometryCornea(
      conicCorneaOf({ kFlat: 7.8, kSteep: 7.4, keratoAxis: 45, eccentricity: 0 }),
    );
    const map = tear_layer_map(sphericalLens(7.8), cornea);
    expect(tearLayerAt(map, 3, 3)).toBeCloseTo(0, 0);
    expect(tearLayerAt(map, -3, 3)).toBeCloseTo(
      (sphereSag(7.4, Math.sqrt(18)) - sphereSag(7.8, Math.sqrt(18))) * 1000,
      0,
    );
  });

  test("after a drag of 1 mm the lens tilts onto the cornea, and map, probe and section agree", () => {
    const map = tear_layer_map(sphericalLens(7.7, 12), sphere(7.8), { offset: { dx: 0, dy: 1 } });
    // The chord of the cornea between the two ends of the lens.
    expect(map.tilt).toBeCloseTo((sphereSag(7.8, 5.5) - sphereSag(7.8, 3.5)) / 9, 1);
    const [thinnest, thickest] = extremes(map.tlt);
    expect(Math.abs(thinnest)).toBeLessThan(1);
    expect(thickest).toBeLessThan(200);

    for (const [a, k] of [
      [0, 0],
      [45, 100],
      [100, 60],
      [135, 118],
    ]) {
      const [angle, r] = [(TURN * a) / map.nTheta, (map.rMax * k) / (map.nR - 1)];
      expect(tearLayerAt(map, r * Math.cos(angle), 1 + r * Math.sin(angle))).toBeCloseTo(
        map.tlt[a * map.nR + k],
        2,
      );
    }
    const section = meridianSection(map, 90, 6, 13);
    expect(
      section.filter(({ lens }) => !Number.isNaN(lens)).map(({ position }) => Math.round(position) + 0),
    ).toEqual([-3, -2, -1, 0, 1, 2, 3, 4, 5]);
    expect((section[7].cornea - section[7].lens) * 1000).toBeCloseTo(map.tlt[0], 2);
  });

  test("off centre, the lens reads a touch where it rests, never a thickness under 0", () => {
    const cornea = keratometryCornea(conicCorneaOf({ kFlat: 7.8, kSteep: 7.6, eccentricity: 0.5 }));
    const lens = backSurfaceOf(specOf("lens:rigid:nerio_as_dt", { baseCurve: 7.8, totalDiameter: 10.5 }));
    const map = tear_layer_map(lens, cornea, {
      offset: { dx: 1.5, dy: 0.3 },
      grid: { nTheta: 240, nR: 160 },
    });
    let thinnest = Number.POSITIVE_INFINITY;
    for (let x = -4; x <= 7; x += 0.02) {
      for (let y = -5; y <= 6; y += 0.02) {
        const thickness = tearLayerAt(map, x, y);
        if (thickness < thinnest) thinnest = thickness;
      }
    }
    expect(thinnest).toBe(0);
  });

  test("where the cornea has no surface the lens rests on what is left", () => {
    const map = tear_layer_map(sphericalLens(7.8), (theta, r) =>
      Math.sin(theta) > 0.5 ? Number.NaN : sphereSag(7.8, r) + 0.1,
    );
    expect(map.enfoncement).toBeCloseTo(0.1, 9);
    expect(map.edgeTlt).toBeCloseTo(0, 6);
    expect(map.tlt[45 * map.nR + 10]).toBeNaN();
  });
});

/**
 * The map as its definition reads: every sample from the two surfaces themselves, the lens lowered by the
 * smallest gap, or rocked onto the slices across its offset by thirds of the tilt.
 */
function plainMap(lens: BackSurface, cornea: Sag, nTheta: number, nR: number, dx = 0, dy = 0) {
  const rMax = lens.diameter / 2;
  const rings = Array.from({ length: nR }, (_, k) => (rMax * k) / (nR - 1));
  const samples = [...rings, ...new Set(lens.zoneRadii)].flatMap((r) =>
    Array.from({ length: nTheta }, (_, a) => {
      const theta = (TURN * a) / nTheta;
      const [x, y] = [r * Math.cos(theta), r * Math.sin(theta)];
      const depth = dx === 0 && dy === 0 ? cornea(theta, r) : sagAtPoint(cornea, x + dx, y + dy);
      const gap = depth - (lens.sag(theta, r) - lens.tltCentre / 1000);
      return { a, r, gap, position: r * Math.cos(theta - Math.atan2(dy, dx)) };
    }),
  );
  const finite = samples.filter(({ gap }) => Number.isFinite(gap));
  let [tilt, enfoncement] = [0, Math.min(...finite.map(({ gap }) => gap))];
  if (dx === 0 && dy === 0) {
    for (const theta of lens.axes)
      for (const r of lens.zoneRadii)
        enfoncement = Math.min(enfoncement, cornea(theta, r) - lens.sag(theta, r) + lens.tltCentre / 1000);
  } else {
    const slices = new Map<number, { gap: number; position: number }>();
    for (const sample of finite) {
      const bin = Math.round(((sample.position + rMax) / (2 * rMax)) * 120);
      if (!(sample.gap >= (slices.get(bin)?.gap ?? Infinity))) slices.set(bin, sample);
    }
    const lowest = (k: number) => Math.min(...[...slices.values()].map((s) => s.gap - k * s.position));
    let [low, high] = [-0.6, 0.6];
    for (let round = 0; round < 80; round++) {
      const third = (high - low) / 3;
      if (lowest(low + third) < lowest(high - third)) low += third;
      else high -= third;
    }
    tilt = (low + high) / 2;
    enfoncement = lowest(tilt);
  }
  const tlt = new Float32Array(nTheta * nR);
  for (const { a, r, gap, position } of samples.slice(0, nTheta * nR)) {
    tlt[a * nR + Math.round((r / rMax) * (nR - 1))] = (gap - enfoncement - tilt * position) * 1000;
  }
  return { tlt, enfoncement, tilt };
}

describe("the map of a lens on a cornea", () => {
  const toricCone = keratometryCornea({ kFlat: 7.9, kSteep: 7.5, axisFlat: 20, excFlat: 0.5, excSteep: 0.4 });
  const measured = cornea_from_points(
    sampleMap(({ angle, radius }) => ({ e: 0.3 + toricCone(angle, radius) })),
  )?.sag;
  const sphericalOnly = { ...sphericalLens(7.7, 12), meridianAxis: undefined };
  const orthoK = backSurfaceOf(
    specOf(
      "vmxt",
      {
        kParameter: 7.8,
        pParameter: 7.9,
        totalDiameter: 10.8,
        mParameter: 3,
        steepKParameter: 7.5,
        steepPParameter: 7.6,
        cParameter: 1.5,
      },
      20,
    ),
  );
  const rigid = backSurfaceOf(
    specOf("nerio_bito", { baseCurve: 7.7, steepBaseCurve: 7.4, totalDiameter: 10.2 }, 20),
  );

  test.each<[string, BackSurface, Sag | undefined, number?, number?]>([
    ["a toric ortho-K lens on a measured cornea", orthoK, measured],
    ["a rigid lens on a measured cornea", rigid, measured],
    ["a toric ortho-K lens on a cornea from keratometry", orthoK, toricCone],
    [
      "a lens read at each angle, on a surface read point by point",
      sphericalOnly,
      (t: number, r: number) => toricCone(t, r),
    ],
    [
      "a toric ortho-K lens on a surface read point by point",
      orthoK,
      (t: number, r: number) => toricCone(t, r),
    ],
    ["a lens held 0.7 mm aside, on a measured cornea", orthoK, measured, 0.5, -0.5],
  ])("is, to the last digit, what its definition gives: %s", (_, lens, cornea, dx = 0, dy = 0) => {
    if (!cornea) throw new Error("no cornea");
    const map = tear_layer_map(lens, cornea, { grid: { nTheta: 36, nR: 25 }, offset: { dx, dy } });
    const plain = plainMap(lens, cornea, 36, 25, dx, dy);
    expect(map.enfoncement).toBe(plain.enfoncement);
    expect(map.tilt).toBe(plain.tilt);
    expect(map.tlt).toEqual(plain.tlt);
    if (dx !== 0) expect(map.tilt).not.toBe(0);
  });
});

describe("a measured cornea", () => {
  const truth = keratometryCornea({ kFlat: 7.9, kSteep: 7.5, axisFlat: 20, excFlat: 0.5, excSteep: 0.4 });
  const depths = (shape = {}) => sampleMap(({ angle, radius }) => ({ e: 0.3 + truth(angle, radius) }), shape);

  test.each([
    ["depths", depths()],
    [
      "heights under long names",
      depths().map(({ a, m, t, e }) => ({ radius: a, meridian: m, theta: t, elevation: 5 - (e ?? 0) })),
    ],
  ])("is rebuilt from %s, within and beyond what was measured", (_, points) => {
    const cornea = cornea_from_points(points);
    expect(cornea).toMatchObject({ meridianCount: 128, minCoverage: 4.5, apex: null });
    for (const [theta, r] of [
      [1, 0.01],
      [0.3, 2.22],
      [-0.01, 4],
      [9, 4.4],
      [4, 6],
    ]) {
      expect(cornea?.sag(theta, r)).toBeCloseTo(truth(theta, r), 3);
    }
  });

  test("has its apex on the cone, whatever one stray point reads", () => {
    const points = sampleMap(({ x, y, angle, radius }) => ({
      e: truth(angle, radius),
      c: 44 + 8 * Math.exp(-((x - 0.6) ** 2 + (y + 1.2) ** 2)),
    }));
    points[30].c = 60;
    const apex = cornea_from_points(points)?.apex;
    expect(Math.hypot((apex?.x ?? 0) - 0.6, (apex?.y ?? 0) + 1.2)).toBeLessThan(0.15);
  });

  test("read over a whole grid, gives what it gives point by point, to the last digit", () => {
    const measured = cornea_from_points(depths())?.sag;
    // From the centre to beyond what was measured, with an angle that falls on a meridian and ones between.
    const radii = Float64Array.from({ length: 41 }, (_, k) => k * 0.14);
    for (const cornea of [measured, truth]) {
      const byPoint = Float64Array.from({ length: 7 * radii.length }, (_, i) =>
        cornea ? cornea((TURN * Math.floor(i / radii.length)) / 7, radii[i % radii.length]) : 0,
      );
      expect(cornea?.overRings?.(7, radii)).toEqual(byPoint);
    }
  });

  test.each([
    ["99 points", depths({ meridians: 11, rings: 9 })],
    ["7 meridians", depths({ meridians: 7 })],
    ["4 points a meridian", depths({ rings: 4 })],
    ["no elevation", sampleMap(() => ({ c: 43, e: -1 }))],
  ])("cannot be made from %s", (_, points) => expect(cornea_from_points(points)).toBeNull());
});

test("the colours run from black through green to pale yellow", () => {
  expect([-5, 0, 120 * 0.4 ** (1 / 0.9), 120, 500, Number.NaN].map((tlt) => fluoColour(tlt))).toEqual([
    [3, 7, 12],
    [3, 7, 12],
    [34, 150, 52],
    [232, 255, 180],
    [232, 255, 180],
    [40, 40, 48],
  ]);
  expect(fluoColour(30, 120, 2)).toEqual(fluoColour(60));
});

test("a lens goes no farther than 2 mm, and a blink lifts it by 0.9 mm", () => {
  expect(limitOffset({ dx: 0, dy: -2.5 })).toEqual({ dx: 0, dy: -2 });
  expect(limitOffset({ dx: 0, dy: 0 })).toEqual({ dx: 0, dy: 0 });
  for (const [ms, dy] of [
    [144, 0.45],
    [288, 0.9],
    [944, 0.45],
    [1600, 0],
  ])
    expect(blinkOffset(ms).dy).toBeCloseTo(dy);
});
