// The base curves that the laboratory recommends for a first trial lens.
import { clamp, decimalShift, hundredths, roundHalfAway } from "@/domain/numbers";
import { nearest, type Table, tableOf } from "./tables";

export const VANTOR_DIAMETERS = [9, 9.3, 9.6, 9.9, 10.2, 10.5, 10.8, 11.1];
export const FOUR_CURVE_DIAMETERS = [8, 8.5, 9, 9.5, 10, 10.5, 11, 11.5];
export const TORVEK_DIAMETERS = [9.2, 9.6, 10];
export const ORTHOK_DIAMETERS = [10, 10.2, 10.4, 10.6, 10.8, 11, 11.2, 11.4, 11.6, 11.8];

const VANTOR_SHIFTS = tableOf(VANTOR_DIAMETERS, [-0.05, -0.05, -0.05, 0, 0, 0, 0.05, 0.05]);
const SOLANCE_SHIFTS = tableOf(FOUR_CURVE_DIAMETERS, [-0.1, -0.05, 0, 0.05, 0.05, 0.1, 0.1, 0.15]);
const NERIO_DS_SHIFTS = tableOf(FOUR_CURVE_DIAMETERS, [0, 0.05, 0.1, 0.1, 0.1, 0.15, 0.2, 0.2]);
const SOLANCE_STEEP_SHIFTS = tableOf(FOUR_CURVE_DIAMETERS, [-0.15, -0.1, -0.05, 0, 0, 0.05, 0.05, 0.1]);

/**
 * To the nearest 0.05 mm, the step in which radii are made, halves away from zero as on paper: a mean K of
 * 7.825 with 0.05 added is 7.875 and gives 7.90, though its binary sum is 7.87499….
 */
export const toTwentieth = (radius: number): number => (roundHalfAway(decimalShift(radius, 2) / 5) * 5) / 100;

export const downToTwentieth = (radius: number): number => Math.floor(radius * 20 + 1e-9) / 20;

const madeRadius = (radius: number) => clamp(toTwentieth(radius), 7.2, 8.6);

const byDiameter = (shifts: Table) => (k: number, diameter: number) =>
  madeRadius(k + nearest(shifts, diameter));

export const vantorBaseCurve = (kFlat: number): number => madeRadius(kFlat - 0.1);

export const toricVantorBaseCurve = byDiameter(VANTOR_SHIFTS);
export const solanceBaseCurve = byDiameter(SOLANCE_SHIFTS);
export const nerioDsBaseCurve = byDiameter(NERIO_DS_SHIFTS);

export const solanceSteepBaseCurve = (kSteep: number, diameter: number): number =>
  toTwentieth(kSteep + nearest(SOLANCE_STEEP_SHIFTS, diameter));

/** The toricity is read to the hundredth, as in the lens engine: the recommendation must be the lens it computes. */
export function torvekBaseCurve(kFlat: number, kSteep: number): number {
  const toricity = hundredths(Math.abs(kFlat - kSteep));
  return clamp(toTwentieth((kFlat + kSteep) / 2 - (toricity < 0.3 ? 0.1 : 0)), 7, 8.4);
}
