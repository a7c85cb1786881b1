import { describe, expect, test } from "vitest";
import { CALCULABLE_MODELS, compute_first_lens, conic_sag, normalise_measures } from "@/domain/lens";
import { toRadians } from "@/domain/numbers";
import type { BackSurface } from "../back-surface";
import { blend } from "../geometry";
import { conicCorneaOf, keratometryCornea } from "../keratometry-cornea";
import { backSurfaceOf, simulate } from "../simulate";
import { simulation_spec } from "../simulation-spec";
import { isOrthoK } from "../spec";
import { tear_layer_map, tearLayerAt } from "../tear-layer";
import { specOf } from "../test-lenses";
import {
  alignKera,
  initialKeraSettings,
  keraEccentricity,
  keraSurface,
  smallestKeraDiameter,
  smallestKeraRadius,
  widestKeraOpticZone,
} from "./kera";
import { orthoKMeridians, referenceCornea } from "./orthok";

const close = (values: readonly number[], digits = 2) => values.map((value) => expect.closeTo(value, digits));

/** The largest change of sag between two points a micron apart: a slope gives about 1 µm, a step more. */
function largestStep({ sag, diameter }: BackSurface, theta: number): number {
  let largest = 0;
  for (let r = 0.001; r < diameter / 2; r += 0.001)
    largest = Math.max(largest, Math.abs(sag(theta, r) - sag(theta, r - 0.001)));
  return largest * 1000;
}

describe("ortho-K designs", () => {
  const lens = { kParameter: 7.8, pParameter: 7.9, totalDiameter: 10.8 };
  const toric = { steepKParameter: 7.5, steepPParameter: 7.6, cParameter: 1.5 };

  test("K and P name a cornea close to K", () => {
    const { radius, eccentricity } = referenceCornea(7.8, 7.9);
    expect(Math.abs(radius - 7.8)).toBeLessThan(0.1);
    expect(eccentricity).toBeGreaterThan(0.3);
    expect(eccentricity).toBeLessThan(0.7);
  });

  // NaN stands for a thickness that the design derives.
  test.each([
    ["vmxm", { mParameter: 3.5 }, 8.7, 6.2, [0, 0, 30, 0, 0, 90]],
    ["vmxt", { mParameter: 3, ...toric, favor_myopia_control: 1 }, 8.6, 5, [0, 0, 30, 0, 0, 90]],
    ["vmxm_near", { mParameter: 3, addition: 2 }, 8.4, 5, [0, 0, 30, 0, 0, 90]],
    ["vmx_duruzuzodo_sph", { mParameter: 3 }, 8.36, 3, [Number.NaN, 0, 0, 30, 0, 0, 90]],
    ["vmxh", { hParameter: 2 }, 7.2, 6, [Number.NaN, 0, 0, 22, 0, 0, 90]],
    ["vmxht_near", { hParameter: 1, addition: 2, ...toric }, 7.1, 6, [Number.NaN, 0, 0, 22, 0, 0, 90]],
    ["vmxm_near", { mParameter: 0.5, addition: 3 }, 7.4, 6, [Number.NaN, 0, 0, 22, 0, 0, 90]],
  ])("%s %o holds its tear layer on its reference cornea", (model, values, r0, ozo, targets) => {
    const spec = specOf(model, { ...lens, ...values });
    if (!isOrthoK(spec)) throw new Error("not an ortho-K lens");
    const surface = backSurfaceOf(spec);
    const [flat, steep] = orthoKMeridians(spec).map(({ reference }) => reference);
    const map = tear_layer_map(surface, (theta, r) =>
      blend(conic_sag(flat.radius, flat.p, r), conic_sag(steep.radius, steep.p, r), theta, 0),
    );

    expect(surface.flat.curves[0].radius).toBeCloseTo(r0, 1);
    expect(surface.opticalZone).toBeCloseTo(ozo);
    // Between its zone ends a lens may dip a few microns below them, and so rests that much higher.
    const lifted = -map.enfoncement * 1000;
    expect(lifted).toBeLessThan(5);
    targets.forEach((target, i) => {
      if (Number.isNaN(target)) return;
      const [x, y] = [surface.flat, surface.steep].map(({ curves }) =>
        Math.min(curves[i + 1].diameter / 2, map.rMax),
      );
      if (x < map.rMax || !("cParameter" in values))
        expect(tearLayerAt(map, x, 0) - lifted).toBeCloseTo(target, 3);
      if (y < map.rMax) expect(tearLayerAt(map, 0, y) - lifted).toBeCloseTo(target, 3);
    });
  });
});

describe("rigid designs", () => {
  test.each([
    ["nerio_ds", { totalDiameter: 9.5, peripheralRadius2: 0.1 }, [7.8, 8.2, 8.6, 9.5], [7.8, 8.4, 9.1, 12]],
    ["solance_prog_ds", { totalDiameter: 9.25, zoneDiameter2: 0.2 }, [7.7, 8, 8.6, 9.25], [7.8, 8.4, 9, 12]],
    ["nerio_as_dt", { totalDiameter: 10.8 }, [8.23, 10.8], [7.8, 8.7]],
    ["nerio_bito", { totalDiameter: 10.8 }, [8.26, 10.8], [7.8, 8.7]],
    ["nerio_as_ti", { totalDiameter: 9.65 }, [7.35, 9.65], [7.8, 8.7]],
    ["nerio_as_xl", { totalDiameter: 10 }, [7, 9, 10], [7.8, 7.281, 8.577]],
    ["solance_prog_as", {}, [6.8, 9.2, 9.8], [7.8, 6.65, 10.02]],
    ["torvek", {}, [7.3, 8.4, 9.6], [7.8, 8.722, 7.8]],
  ])("%s %o has its zones", (model, values, diameters, radii) => {
    const { zoneDiameters, flat } = backSurfaceOf(specOf(model, { baseCurve: 7.8, ...values }));
    expect(zoneDiameters).toEqual(close(diameters));
    expect(flat.curves.map(({ radius }) => radius)).toEqual(close(radii));
  });

  test.each(["nerio_vantor", "nerio_zym"])(
    "%s grades its edge clearance over the cornea it is cut for",
    (model) => {
      const lens = backSurfaceOf(specOf(model, { baseCurve: 7.8, totalDiameter: 9.9, edgeClearance: 30 }));
      const clearances = lens.zoneDiameters.map(
        (d) => (conic_sag(7.8, 0.75, d / 2) - lens.sag(1, d / 2)) * 1000 + lens.tltCentre,
      );
      expect(lens.opticalZone).toBe(7.4);
      expect(clearances).toEqual(close([0, 20, 10, 10, 40, 30, 30, 160]));
    },
  );

  test("a zone too narrow for its clearance turns back instead of leaving a step", () => {
    const lens = backSurfaceOf(
      specOf("nerio_vantor", {
        baseCurve: 7.8,
        totalDiameter: 9,
        backOpticalZoneDiameter: 0.8,
        edgeClearance: 60,
      }),
    );
    expect((conic_sag(7.8, 0.75, 4.5) - lens.sag(0, 4.5)) * 1000 + lens.tltCentre).toBeCloseTo(200);
  });
});

test("every ortho-K and rigid lens that the engine computes is continuous, and fits its eye", () => {
  const eyes = [
    { kFlat: 7.8, kSteep: 7.7, keratoAxis: 5, eccentricity: 0.5 },
    { kFlat: 8.2, kSteep: 7.8, keratoAxis: 100, eccentricity: 0.6, cylinder: -2, axis: 100 },
    { kFlat: 7.3, kSteep: 7.1, keratoAxis: 45, eccentricity: 0.35, myopiaControl: true },
  ];
  const models = CALCULABLE_MODELS.filter(({ family, orvane }) => orvane && family !== "soft");
  expect(models).toHaveLength(33);
  for (const { id } of models) {
    for (const eye of eyes) {
      const measures = normalise_measures({ ...eye, sphere: id.includes("vmxh") ? 2 : -3, addition: 2 });
      const spec = simulation_spec(compute_first_lens(id, measures).lens?.parameters, id, eye.keratoAxis);
      if (!spec) throw new Error(`${id} cannot be simulated`);
      const map = simulate(spec, keratometryCornea(conicCorneaOf(eye)), undefined, "draft");
      expect(
        map.tlt.every((tlt) => tlt > -0.001 && tlt < 500),
        id,
      ).toBe(true);
      expect(largestStep(map.lens, 0.6), id).toBeLessThan(1.5);
    }
  }
});

describe("NERIO KERA", () => {
  test("starts from the keratometry", () => {
    expect(alignKera(7.63, 7.1)).toEqual({ R: 7.65, Rs: 7.12, RQ4: 7.12 });
    expect([7.8, 8, 6.9].map(keraEccentricity)).toEqual(close([0.51, 0.45, 1.005], 6));
  });

  test.each([
    [10.2, 0.5],
    [9.4, 0.4],
    [9.3, 0.3],
  ])("at ØT %d its edge is %d mm wide", (diameter, width) => {
    const lens = keraSurface({ ...initialKeraSettings(7.2, 6.8), diameter });
    expect(lens.zoneDiameters.slice(-2)).toEqual(close([diameter - 2 * width, diameter]));
    expect(largestStep(lens, 1)).toBeLessThan(1.5);
    expect(lens.sag(1, diameter / 2 + 0.01)).toBeNaN();
  });

  // The steps between the end of the first peripheral zone (Øzo + 2 × 0.6 on the steep quadrants) and the
  // edge zone share ØT − 2 × edge − Øzo − 1.2 mm: the widest Øzo on tenths leaves them some of it. The edge
  // widens at 9.4 and 10.1, where an Øzo held by the diameter just below is no longer held.
  test.each([
    [10.2, 7.9],
    [10.1, 7.8],
    [9.6, 7.5],
    [9.4, 7.3],
    [9, 7.1],
  ])(
    "at ØT %d the optical zone is at most %d mm, beyond which its steps would run backwards",
    (diameter, widest) => {
      const settings = { ...initialKeraSettings(7.2, 6.8), diameter };
      expect(widestKeraOpticZone(settings)).toBeCloseTo(widest, 9);
      const ends = (dzo: number) =>
        keraSurface({ ...settings, dzo }).steep.curves.map((zone) => zone.diameter);
      const rising = (list: number[]) => list.every((end, i) => i === 0 || end > list[i - 1]);
      expect(rising(ends(widest))).toBe(true);
      expect(rising(ends(widest + 0.1))).toBe(false);
      expect(smallestKeraDiameter({ ...settings, dzo: widest }, 7, 13)).toBeLessThanOrEqual(diameter);
      const least = smallestKeraDiameter({ ...settings, dzo: widest + 0.1 }, 7, 13);
      expect(least).toBeGreaterThan(diameter);
      // Every diameter from that minimum up holds the zone with its steps in order.
      for (let tenths = Math.round(least * 10); tenths <= 130; tenths++) {
        const wider = keraSurface({ ...settings, diameter: tenths / 10, dzo: widest + 0.1 });
        expect(rising(wider.steep.curves.map((zone) => zone.diameter)), `ØT ${tenths / 10}`).toBe(true);
      }
    },
  );

  // No sphere spans a zone wider than its diameter: on R 4.50 an Øzo of 9.6, which the 13 mm diameter leaves room
  // for, gave no lens at all (its sag was NaN from the optical zone out, and "TLT fin Øzo" −4482 µm).
  test("the optical zone is narrower than twice the steepest radius, and a radius wider than half the zone", () => {
    const settings = { ...initialKeraSettings(7.2, 4.5), diameter: 13 };
    const finite = (dzo: number) => {
      const lens = keraSurface({ ...settings, dzo });
      const radii = Array.from({ length: 65 }, (_, i) => i / 10);
      return [0, 45, 90, 200, 270].every((a) =>
        radii.every((r) => Number.isFinite(lens.sag(toRadians(a), r))),
      );
    };
    expect(settings.Rs).toBe(4.5);
    expect(widestKeraOpticZone(settings)).toBeCloseTo(8.9, 9);
    expect([finite(8.9), finite(9.1)]).toEqual([true, false]);
    expect([9.6, 9, 7].map((dzo) => smallestKeraRadius({ dzo }))).toEqual([4.81, 4.51, 3.51]);
  });

  test("lifts one quadrant alone, and turns with the design", () => {
    const settings = { ...initialKeraSettings(7.2, 6.8), rotation: 30, axeQ4: 300 };
    const [plain, lifted] = [keraSurface(settings), keraSurface({ ...settings, degQ4: 40 })];
    const lift = (degrees: number) =>
      (plain.sag(toRadians(degrees), 4.6) - lifted.sag(toRadians(degrees), 4.6)) * 1000;
    expect([30, 120, 210, 270, 330, 0].map(lift)).toEqual(close([0, 0, 0, 20, 40, 20]));
    expect(plain.sag(toRadians(120), 3)).toBeCloseTo(6.8 - Math.sqrt(6.8 ** 2 - 9), 9);
  });

  test("an edge lifted so far that its last zone climbs back still ends 120 µm off the landing conic", () => {
    // R 7.2, e 0.84, a lift of 300 + 1 µm: the landing conic lies 1.35469 mm deep at the rim, and the
    // lens is tltC − 120 µm off it there; the last zone has to rise by −40 µm to get there.
    const lens = keraSurface({ ...initialKeraSettings(7.2, 6.8), deg0: 300 });
    expect([lens.sag(0, 4.6), lens.sag(0, 5.1)]).toEqual(close([1.289957, 1.24969], 5));
  });
});
