/** Values by key, in ascending order of the keys. */
export type Table = readonly (readonly [key: number, value: number])[];

/** Keys are decimals: what differs by less than this is the same key. */
const SAME = 1e-9;

/** The entry of the nearest key; the smaller key on a tie. */
const nearestEntry = (table: Table, x: number) =>
  table.reduce((best, entry) => (Math.abs(entry[0] - x) < Math.abs(best[0] - x) - SAME ? entry : best));

export const nearest = (table: Table, x: number): number => nearestEntry(table, x)[1];

/** The value of a key that is `x` to within about half a manufacturing step. */
export function closeTo(table: Table, x: number): number | undefined {
  const [key, value] = nearestEntry(table, x);
  return Math.abs(key - x) <= 0.026 ? value : undefined;
}

/** The value of the largest key not above `x`, else of the first. */
export const atOrBelow = (table: Table, x: number): number =>
  table.reduce((best, entry) => (entry[0] <= x + SAME ? entry : best))[1];

/** Linear between the keys, constant beyond the first and the last. */
export function interpolateClamped(table: Table, x: number): number {
  const next = table.findIndex(([key]) => key >= x);
  if (next <= 0) return table[next === 0 ? 0 : table.length - 1][1];
  const [[x0, y0], [x1, y1]] = [table[next - 1], table[next]];
  return y0 + ((y1 - y0) * (x - x0)) / (x1 - x0);
}

export const tableOf = (keys: readonly number[], values: readonly number[]): Table =>
  keys.map((key, i) => [key, values[i]]);
