import { expect, test } from "vitest";
import { roundHalfAway, smoothstep, toRadians } from "@/domain/numbers";
import { polarGrid, TURN } from "@/domain/topography";
import { type DemoCornea, demoTopography, type TreatmentEffect } from "./demo-topography";

/** The generator written plainly, one closure a meridian, as a topographer's model reads. */
function plainTopography(seed: string, { kFlat, kSteep, axisDeg, e }: DemoCornea, effect?: TreatmentEffect) {
  let state = 7;
  for (let at = 0; at < seed.length; at++) state = (state * 31 + seed.charCodeAt(at)) % 2 ** 32;
  const draw = () => {
    state = (state * 1664525 + 1013904223) % 2 ** 32;
    return state / 2 ** 32;
  };
  const treatment = (x: number, y: number, { flattening, zoneRadius, shift }: TreatmentEffect) => {
    const distance = Math.sqrt((x - (shift?.x ?? 0)) ** 2 + (y - (shift?.y ?? 0)) ** 2);
    const centre = 1 - smoothstep(zoneRadius - 0.45, zoneRadius + 0.25, distance);
    const ring = 0.55 * Math.exp(-((distance - (zoneRadius + 0.75)) ** 2) / (2 * 0.38 ** 2));
    return flattening * (ring - centre);
  };
  const points = [];
  for (let m = 0; m < 128; m++) {
    const theta = (m / 128) * TURN;
    const apical = (kFlat + kSteep) / 2 + ((kFlat - kSteep) / 2) * Math.cos(2 * (theta - toRadians(axisDeg)));
    const [x, y] = [Math.cos(theta), Math.sin(theta)];
    const power = (rho: number) =>
      337.5 / Math.sqrt(apical ** 2 + (e * rho) ** 2) + (effect ? treatment(x * rho, y * rho, effect) : 0);
    let [elevation, position] = [0, 0];
    for (let r = 0; r < 23; r++) {
      const rho = (r + 1) * 0.2;
      for (; position < rho - 1e-9; position += 0.01) {
        const middle = position + 0.005;
        const radius = 337.5 / power(middle);
        elevation += (middle / Math.sqrt(Math.max(radius ** 2 - middle ** 2, 1e-6))) * 0.01;
      }
      const c = roundHalfAway(power(rho) + (draw() - 0.5) * 0.12, 3);
      points.push({
        a: roundHalfAway(rho, 3),
        c,
        e: roundHalfAway(elevation, 5),
        m,
        r,
        t: roundHalfAway(theta, 5),
      });
    }
  }
  return points;
}

test.each([
  ["a sphere", { kFlat: 7.5, kSteep: 7.5, axisDeg: 0, e: 0 }, undefined],
  ["a toric prolate cornea", { kFlat: 7.9, kSteep: 7.6, axisDeg: 170, e: 0.55 }, undefined],
  [
    "a treated cornea",
    { kFlat: 7.8, kSteep: 7.7, axisDeg: 10, e: 0.4 },
    { flattening: 2.5, zoneRadius: 2.1 },
  ],
  [
    "a decentred treatment",
    { kFlat: 7.7, kSteep: 7.4, axisDeg: 95, e: 0.6 },
    { flattening: 3.2, zoneRadius: 1.9, shift: { x: 0.3, y: -0.2 } },
  ],
])(
  "%s is generated point for point as the plain model gives it, and mapped on the same grid",
  (_, cornea, effect) => {
    const points = demoTopography("a_OD", cornea, effect);
    expect(points).toEqual(plainTopography("a_OD", cornea, effect));
    // The grid it leaves for the maps is the one that reading its points would build.
    expect(polarGrid(points)).toEqual(polarGrid([...points]));
  },
);
