// Lenses must come out with the platform's numbers, so none of these roundings allows for binary error.
import { roundHalfAway } from "@/domain/numbers";

export const round_half_away = (value: number): number => roundHalfAway(value);

export const round_to_decimals = (value: number, decimals: number): number => roundHalfAway(value, decimals);

/** The nearest multiple of the step, halves away from zero. The sign of the step does not matter. */
export const round_to_step = (value: number, step: number): number => roundHalfAway(value / step) * step + 0;

export function roundHalfEven(value: number): number {
  const floor = Math.floor(value);
  return (value - floor === 0.5 ? floor + Math.abs(floor % 2) : Math.round(value)) + 0;
}

/** The nearest quarter of a dioptre, halves to the even quarter. */
export const quarter = (value: number): number => roundHalfEven(4 * value) / 4;

export const nearly_equal = (a: number, b: number): boolean =>
  Number.isFinite(a) && Number.isFinite(b) ? Math.abs(a - b) < 10 * 2 ** -53 : a === b;
