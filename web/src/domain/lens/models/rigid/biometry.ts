// The diameter of a segmented Solance lens, which rests on the lower eyelid. A rule gives null when its
// measures are missing or contradict each other.

import { hundredths } from "@/domain/numbers";
import { type Abacus, abacus_lookup, nearestOf } from "../../engine/abacus";
import type { EngineEye } from "../../engine/eye";

const DIAMETERS = [8.5, 9, 9.5, 10, 10.5];

const DIAMETER_BY_HEIGHT: Abacus = [
  [3.8, 8.5],
  [4.1, 9],
  [4, 9.5],
  [4.3, 10],
  [4.55, 10.5],
];

/**
 * The smaller of a measured length and the same length derived from other measures, if they agree. Both
 * come from lengths typed to the tenth: their difference is read to the hundredth (10.30 − 9.80 is 0.50).
 */
function reconcile(measured: number | null | undefined, derived: number | null): number | null {
  if (measured == null || derived === null) return measured ?? derived;
  return hundredths(Math.abs(measured - derived)) > 0.5 ? null : Math.min(measured, derived);
}

export function diameterByEyelid({ palpebralAperture, lowerEyelidPosition }: EngineEye): number | null {
  const narrow = palpebralAperture != null && palpebralAperture <= 9;
  const highLid = lowerEyelidPosition != null && lowerEyelidPosition >= 0.7;
  return narrow || highLid ? 8.5 : null;
}

function diameterByAperture(eye: EngineEye): number | null {
  const { visibleIrisDiameterAt30: iris, upperEyelidPosition: upper, lowerEyelidPosition: lower } = eye;
  const derived = iris != null && upper != null && lower != null ? iris - upper - lower : null;
  const aperture = reconcile(eye.palpebralAperture, derived);
  if (aperture === null) return null;
  // The largest diameter under the aperture; under an aperture narrower than all of them, the smallest.
  const fitting = DIAMETERS.filter((diameter) => diameter < aperture);
  return nearestOf(fitting.length > 0 ? fitting : DIAMETERS, aperture);
}

function diameterByHeight(eye: EngineEye): number | null {
  const { visibleIrisDiameterAt30: iris, lowerEyelidPosition: lower, pupilDiameter } = eye;
  const derived = iris != null && lower != null ? (iris - (pupilDiameter ?? 3.5)) / 2 - lower : null;
  const height = reconcile(eye.height, derived);
  if (height === null) return null;
  const heights = DIAMETER_BY_HEIGHT.map(([key]) => key);
  return abacus_lookup(DIAMETER_BY_HEIGHT, nearestOf(heights, height + 0.25 * (pupilDiameter ?? 2.5)));
}

export function biometricDiameter(eye: EngineEye): number | null {
  const byAperture = diameterByAperture(eye);
  if (byAperture === null) return null;
  return Math.min(byAperture, diameterByEyelid(eye) ?? byAperture, diameterByHeight(eye) ?? byAperture);
}
