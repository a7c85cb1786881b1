import { clamp } from "@/domain/numbers";
import { round_to_decimals } from "../record/rounding";
import { OrvaneError } from "./orvane-error";

/** A table from numbers to numbers, as [key, value] pairs. */
export type Abacus = readonly (readonly [number, number])[];

/** The value at the key `x` rounded to 2 decimals, if the table has that key. */
export function abacusEntry(table: Abacus, x: number): number | undefined {
  const wanted = round_to_decimals(x, 2);
  return table.find(([key]) => key === wanted)?.[1];
}

export function abacus_lookup(table: Abacus, x: number): number {
  const value = abacusEntry(table, x);
  if (value === undefined) throw new OrvaneError("Value not found in abacus!", 422);
  return value;
}

/** As `abacus_lookup`, with a value for each side beyond the table's keys. */
export function abacus_lookup_bounded(table: Abacus, x: number, below: number, above: number): number {
  const wanted = round_to_decimals(x, 2);
  if (table.every(([key]) => wanted < key)) return below;
  if (table.every(([key]) => wanted > key)) return above;
  return abacus_lookup(table, x);
}

/** The value of the first row whose key is `x` or more. */
export const firstAtLeast = (table: Abacus, x: number): number | undefined =>
  table.find(([limit]) => limit >= x)?.[1];

// Far below the hundredth that measures are typed to, far above the noise of their binary sums.
const TIE = 1e-9;

/** Of two equally near values the first wins, whatever the binary error of `x`. */
export const nearestOf = (values: readonly number[], x: number): number =>
  values.reduce((best, value) => (Math.abs(value - x) < Math.abs(best - x) - TIE ? value : best));

/** The broken line through the points, its end segments extended. */
export function linear_interpolator(xs: readonly number[], ys: readonly number[]): (x: number) => number {
  if (xs.length !== ys.length || xs.length < 2) {
    throw new OrvaneError("Interpolation linéaire : il faut au moins deux points, autant de x que de y");
  }
  const points = xs.map((x, index) => ({ x, y: ys[index] })).sort((a, b) => a.x - b.x);
  return (x) => {
    const segment = clamp(points.filter((point) => point.x <= x).length - 1, 0, points.length - 2);
    const [from, to] = [points[segment], points[segment + 1]];
    return from.y + ((to.y - from.y) / (to.x - from.x)) * (x - from.x);
  };
}
