import {
  curvatureOf,
  meridianOf,
  oncePerList,
  type Points,
  type Position,
  radiusOf,
  TURN,
  thetaOf,
  wrapAngle,
} from "./points";
import { inSlices, lender } from "./scratch";

interface Meridian {
  /** 0..2π. */
  theta: number;
  /** Ascending, mm. */
  radii: number[];
  values: number[];
}

/** Meridians by ascending angle. */
export type PolarGrid = readonly Meridian[];

interface GridOptions {
  /** Keeps zero and negative values, which on a curvature map mean "not measured". */
  signed?: boolean;
  /** Places the meridians of points that carry no angle. Default: the largest index plus one. */
  meridianNumber?: number | null;
}

/** Fewer meridians than this describe no surface. */
export const MIN_MERIDIANS = 4;
const MIN_SAMPLES = 3;
/** Instruments leave the very centre out: a hole up to this radius (mm) takes the innermost value. */
const CENTRAL_HOLE = 0.5;

const gridsOf = oncePerList(() => new Map<string, PolarGrid>());

const keyOf = ({ signed = false, meridianNumber }: GridOptions) => `${signed} ${meridianNumber || 0}`;

/** Built once for a point list: its pictures, its difference and its analysis all read the same grid. */
export function polarGrid(points: Points, options: GridOptions = {}): PolarGrid {
  const known = gridsOf(points);
  const key = keyOf(options);
  const grid = known.get(key) ?? buildGrid(points, { signed: false, ...options });
  known.set(key, grid);
  return grid;
}

/**
 * For points that were made from meridians already in order, each a list of samples by ascending radius
 * that share one angle: their grid is those meridians, and `polarGrid` answers it without reading the points.
 */
export function rememberGrid<Sample extends { a: number; c: number; t: number }>(
  points: Points,
  options: GridOptions,
  meridians: readonly (readonly Sample[])[],
): void {
  const grid = meridians
    .filter((samples) => samples.length >= MIN_SAMPLES)
    .map((samples) => ({
      theta: wrapAngle(samples[0].t),
      radii: samples.map(({ a }) => a),
      values: samples.map(({ c }) => c),
    }));
  gridsOf(points).set(keyOf(options), grid);
}

/** Hands over the grid that `polarGrid` built elsewhere, on another thread, of these very points. */
export function rememberBuiltGrid(points: Points, grid: PolarGrid, options: GridOptions = {}): void {
  gridsOf(points).set(keyOf(options), grid);
}

interface Gathered {
  theta: number | null;
  radii: number[];
  values: number[];
  /** Whether the radii came in ascending order. */
  outward: boolean;
}

function buildGrid(points: Points, { signed, meridianNumber }: GridOptions): PolarGrid {
  const byIndex = new Map<number, Gathered>();
  inSlices(points.length, (from, to) => gather(points, from, to, signed === true, byIndex));
  const count = meridianNumber || Math.max(...byIndex.keys()) + 1;
  return [...byIndex]
    .filter(([, { radii }]) => radii.length >= MIN_SAMPLES)
    .map(([m, { theta, radii, values, outward }]) =>
      ordered({ theta: wrapAngle(theta ?? (m / count) * TURN), radii, values }, outward),
    )
    .sort((a, b) => a.theta - b.theta);
}

/** Adds the points from `from` to `to` to the samples of their meridians. */
function gather(points: Points, from: number, to: number, signed: boolean, byIndex: Map<number, Gathered>) {
  // Points come meridian after meridian: the previous point's meridian is at hand without a search.
  let index: number | null = null;
  let meridian: Gathered | undefined;
  for (let at = from; at < to; at++) {
    const point = points[at];
    const m = meridianOf(point);
    const radius = radiusOf(point);
    const value = curvatureOf(point);
    if (m === null || radius === null || value === null) continue;
    if (radius < 0 || (!signed && value <= 0)) continue;
    if (m !== index || !meridian) {
      index = m;
      meridian = byIndex.get(m);
      if (!meridian) {
        meridian = { theta: null, radii: [], values: [], outward: true };
        byIndex.set(m, meridian);
      }
    }
    meridian.theta ??= thetaOf(point);
    const { radii } = meridian;
    if (radii.length > 0 && radius < radii[radii.length - 1]) meridian.outward = false;
    radii.push(radius);
    meridian.values.push(value);
  }
}

function ordered(meridian: Meridian, outward: boolean): Meridian {
  if (outward) return meridian;
  const { theta, radii, values } = meridian;
  const order = [...radii.keys()].sort((a, b) => radii[a] - radii[b]);
  return { theta, radii: order.map((at) => radii[at]), values: order.map((at) => values[at]) };
}

/** The largest measured radius, mm. */
export const gridCoverage = (grid: PolarGrid): number =>
  grid.reduce((largest, { radii }) => Math.max(largest, radii[radii.length - 1]), 0);

/** NaN where the meridian was not measured. */
function valueOnMeridian(meridian: Meridian, radius: number): number {
  const { radii, values } = meridian;
  if (radius <= radii[0]) return radius === radii[0] || radii[0] <= CENTRAL_HOLE ? values[0] : Number.NaN;
  let low = 0;
  let high = radii.length - 1;
  if (radius > radii[high]) return Number.NaN;
  while (high - low > 1) {
    const middle = (low + high) >> 1;
    if (radii[middle] < radius) low = middle;
    else high = middle;
  }
  return linear(meridian, low, radius);
}

/** Between the samples `low` and `low + 1` of a meridian. */
function linear({ radii, values }: Meridian, low: number, radius: number): number {
  const high = low + 1;
  return values[low] + ((values[high] - values[low]) * (radius - radii[low])) / (radii[high] - radii[low]);
}

/** The two meridians around an angle, by their place in the grid, and how far the angle stands from the first to the second (0..1). */
interface Direction {
  before: number;
  after: number;
  share: number;
}

function directionAt(grid: PolarGrid, angle: number): Direction {
  const theta = wrapAngle(angle);
  let low = 0;
  let high = grid.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (grid[middle].theta <= theta) low = middle + 1;
    else high = middle;
  }
  const before = (low + grid.length - 1) % grid.length;
  const after = low % grid.length;
  const gap = wrapAngle(grid[after].theta - grid[before].theta);
  return { before, after, share: gap > 0 ? wrapAngle(theta - grid[before].theta) / gap : 0 };
}

/** Between the values of the two meridians around a direction: where one is unmeasured, the nearer one holds. */
function between(first: number, second: number, share: number): number {
  if (Number.isNaN(second)) return share <= 0.5 ? first : Number.NaN;
  if (Number.isNaN(first)) return share >= 0.5 ? second : Number.NaN;
  return first + (second - first) * share;
}

/** Linear along the two neighbouring meridians, then between them. Null where nothing was measured. */
export function interpolatePolar(grid: PolarGrid, angle: number, radius: number): number | null {
  if (grid.length < MIN_MERIDIANS) return null;
  const { before, after, share } = directionAt(grid, angle);
  const value = between(valueOnMeridian(grid[before], radius), valueOnMeridian(grid[after], radius), share);
  return Number.isNaN(value) ? null : value;
}

export const interpolateAt = (grid: PolarGrid, { x, y }: Position): number | null =>
  interpolatePolar(grid, Math.atan2(y, x), Math.hypot(x, y));

/** A table's values as (value − `offset`) × `factor`: a painter's positions in its palette. */
export interface Scaling {
  offset: number;
  factor: number;
}

const AS_THEY_ARE: Scaling = { offset: 0, factor: 1 };

/**
 * `interpolatePolar` on evenly spread directions, at each of `radii`: one row of `radii.length`
 * values per direction, NaN where nothing was measured, each scaled by `scaling` as it is written. They are
 * written into `table` when one is given: a painter that resamples map after map hands the same one each time.
 *
 * A map's first drawing runs this before the engine has made it fast, and a second map runs it again: the
 * directions are found apart from the cells, each meridian beside one is read once along all the radii, and
 * the loops call only functions that stay the same from one grid to the next.
 */
export function resample<Table extends Float32Array | Float64Array = Float64Array>(
  grid: PolarGrid,
  directions: number,
  radii: readonly number[],
  table: Table = new Float64Array(directions * radii.length) as Table,
  scaling: Scaling = AS_THEY_ARE,
): Table {
  const width = radii.length;
  if (grid.length < MIN_MERIDIANS) return table.fill(Number.NaN) as Table;
  const rows = Array.from({ length: directions }, (_, row) => directionAt(grid, (row / directions) * TURN));
  // Only the meridians read below are read from it, and each of them is written first.
  const along = meridianValues(grid.length * width);
  const read = new Uint8Array(grid.length);
  for (const { before, after } of rows) {
    for (const m of [before, after]) {
      if (read[m]) continue;
      read[m] = 1;
      readMeridian(grid[m], radii, along, m * width);
    }
  }
  for (let row = 0; row < directions; row++) mixRow(rows[row], along, width, table, row * width, scaling);
  return table;
}

/** The cells of one direction, from `cells` on in `table`, mixed from the values along its two meridians. */
function mixRow(
  { before, after, share }: Direction,
  along: Float64Array,
  width: number,
  table: Float32Array | Float64Array,
  cells: number,
  { offset, factor }: Scaling,
): void {
  // A call for each row: see `inSlices`.
  const first = before * width;
  const second = after * width;
  for (let ring = 0; ring < width; ring++) {
    const near = along[first + ring];
    const far = along[second + ring];
    // What `between` gives where both are measured, as nearly everywhere, without a call; NaN elsewhere.
    const mixed = near + (far - near) * share;
    table[cells + ring] = ((Number.isNaN(mixed) ? between(near, far, share) : mixed) - offset) * factor;
  }
}

/** The values along each meridian that `resample` reads, kept from one map to the next. */
const meridianValues = lender((length) => new Float64Array(length));

/**
 * `valueOnMeridian` at each of `radii`, written into `into` from `at`. Radii that rise, as a map's do, are
 * found by stepping on from the previous one rather than by a search each.
 */
function readMeridian(meridian: Meridian, radii: readonly number[], into: Float64Array, at: number) {
  const { radii: measured } = meridian;
  const last = measured.length - 1;
  let low = 0;
  for (let ring = 0; ring < radii.length; ring++) {
    const radius = radii[ring];
    if (radius <= measured[0] || radius > measured[last]) {
      into[at + ring] = valueOnMeridian(meridian, radius);
      continue;
    }
    // The pair around the radius, as the search of `valueOnMeridian` finds it: measured[low] < radius <= measured[low + 1].
    while (low > 0 && measured[low] >= radius) low--;
    while (measured[low + 1] < radius) low++;
    into[at + ring] = linear(meridian, low, radius);
  }
}
