import { lender } from "./scratch";

const ascending = (values: readonly number[]) => Float64Array.from(values).sort();

export const sum = (values: readonly number[]): number => values.reduce((total, value) => total + value, 0);

export const present = <T>(values: readonly (T | null)[]): T[] => values.filter((value) => value !== null);

export const mean = (values: readonly number[]): number | null =>
  values.length > 0 ? sum(values) / values.length : null;

export function median(values: readonly number[]): number | null {
  if (values.length === 0) return null;
  const sorted = ascending(values);
  return (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;
}

/**
 * For each share (0.98 for the 98th percentile), the value at index ⌈share × n⌉ − 1 of the finite `values` in
 * ascending order. Empty without values.
 *
 * A new map's range reads two ranks among its ten thousand curvatures before it is drawn: each rank is
 * selected, which costs a few passes over the values where sorting them all would cost several times as much.
 */
export function percentiles(values: readonly number[], ...shares: number[]): number[] {
  if (values.length === 0) return [];
  const ranked = ranks(values.length);
  ranked.set(values);
  return shares.map((share) => nthSmallest(ranked, rankOf(share, ranked.length)));
}

/** The rank, 0 for the smallest, of the value that `percentiles` gives for `share` among `count` values. */
export const rankOf = (share: number, count: number): number => Math.max(0, Math.ceil(share * count) - 1);

/**
 * The value of rank `rank` (0 for the smallest) among `values`, which it reorders: those before `rank` end no
 * larger, those after no smaller, so that selecting another rank in the same array costs less. Hoare's
 * selection, its pivot taken in the middle so that values already in order cost no more than others.
 */
function nthSmallest(values: Float64Array, rank: number): number {
  let low = 0;
  let high = values.length - 1;
  while (low < high) {
    const pivot = values[(low + high) >> 1];
    let up = low;
    let down = high;
    while (up <= down) {
      while (values[up] < pivot) up++;
      while (values[down] > pivot) down--;
      if (up <= down) {
        const swapped = values[up];
        values[up++] = values[down];
        values[down--] = swapped;
      }
    }
    // Now values[low..down] ≤ pivot ≤ values[up..high], and what lies between equals the pivot.
    if (rank <= down) high = down;
    else if (rank >= up) low = up;
    else break;
  }
  return values[rank];
}

/** The values that `percentiles` reorders, kept from one call to the next. */
const ranks = lender((length) => new Float64Array(length));

/** Where the line from (x0, y0) to (x1, y1) meets `level`. */
export const crossing = (x0: number, y0: number, x1: number, y1: number, level = 0): number =>
  x0 + ((x1 - x0) * (level - y0)) / (y1 - y0);

/** Absorbs the rounding of a quotient that should be whole. */
const SLACK = 1e-9;

/** `from`, `from + step` and so on, up to `to` included. A negative step counts down. */
export function steps(from: number, to: number, step: number): number[] {
  const values: number[] = [];
  for (let index = 0; index <= (to - from) / step + SLACK; index++) values.push(from + index * step);
  return values;
}

export const roundUpTo = (value: number, unit: number): number => Math.ceil(value / unit) * unit;
export const roundDownTo = (value: number, unit: number): number => Math.floor(value / unit) * unit;
