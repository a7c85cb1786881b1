import { clamp, roundHalfUp } from "@/domain/numbers";
import { round2 } from "../deltas";

/** What one finding asks of a rigid lens: millimetres of total diameter and of base curve, or a word of advice. */
export interface Suggestion {
  source: string;
  otDelta?: number;
  r0Delta?: number;
  message?: string;
}

/** The step of the base curve, and how far it follows one step of diameter, mm. */
export const R0_STEP = 0.05;

/**
 * A change of base curve as the lens can be made with it: on the base curve's step, as applying it would
 * put it. A fluorescein read between two steps would otherwise be proposed as a base curve that is not made,
 * and another one applied.
 */
export const onR0Step = (delta: number): number => round2(roundHalfUp(round2(delta) / R0_STEP) * R0_STEP);

/** The total diameters a rigid follow-up may propose, mm. */
export interface DiameterRange {
  min: number;
  max: number;
}

export const DIAMETER_RANGE: DiameterRange = { min: 8.5, max: 10.5 };

/**
 * The total diameter after the asked change, held within the range. A lens already outside the range
 * widens it to itself: with nothing asked it stays as it is, and a bound never moves it against the change.
 * `held` says that the asked diameter could not be reached.
 */
export function resizedDiameter(
  current: number,
  asked: number,
  { min, max }: DiameterRange,
): { diameter: number; held: boolean } {
  const wanted = round2(current + asked);
  const diameter = clamp(wanted, Math.min(min, current), Math.max(max, current));
  return { diameter, held: diameter !== wanted };
}

export const messagesOf = (suggestions: readonly Suggestion[]): string[] =>
  suggestions.flatMap(({ message }) => message ?? []);

/** The suggestions whose condition holds, in order. */
export const applicable = (
  candidates: readonly (readonly [boolean | undefined, Suggestion])[],
): Suggestion[] => candidates.filter(([applies]) => applies).map(([, suggestion]) => suggestion);
