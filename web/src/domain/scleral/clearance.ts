import { roundHalfUp } from "../numbers";
import { isLarge, sagRange, type TrialLens } from "./lens";
import type { ScleralEye } from "./record";

/** A lens sinks into the conjunctiva by this much in its first hours. */
export const SETTLING = { depth: 125, minutes: 180 };
const SMALLEST_SAG_CHANGE = 25;

/** The fitter judges the clearance against the thickness of the lens, seen in the same section. */
export const referenceThickness = (trial: TrialLens): number => (isLarge(trial.diameter) ? 350 : 250);

export const hasSettled = (trial: TrialLens): boolean => (trial.wearMinutes ?? 0) >= SETTLING.minutes;

export const targetClearance = (trial: TrialLens): number =>
  referenceThickness(trial) - (hasSettled(trial) ? SETTLING.depth : 0);

/** What a central clearance may be, µm: a lens stands no higher over the cornea than it is deep. */
export const clearanceRange = (trial: TrialLens): { min: number; max: number } => ({
  min: 0,
  max: trial.sag ?? sagRange(trial.diameter).max,
});

/** How long a lens may have been worn when it is evaluated, minutes: a day, as the daily wear is. */
export const WEAR_MINUTES = { min: 0, max: 24 * 60 } as const;

/** The sag to add to reach the target. Zero when the clearance is near enough, or was not measured. */
export function sagChange({ trial, evaluation: { centralClearance } }: ScleralEye): number {
  if (centralClearance == null) return 0;
  const change = roundHalfUp(targetClearance(trial) - centralClearance);
  return Math.abs(change) >= SMALLEST_SAG_CHANGE ? change : 0;
}
