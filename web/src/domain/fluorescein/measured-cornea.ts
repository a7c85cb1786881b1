import { conic_sag } from "@/domain/lens";
import {
  curvatureOf,
  elevationOf,
  meridianOf,
  oncePerList,
  type PivotPoint,
  type Points,
  type Position,
  radiusOf,
  TURN,
  thetaOf,
  wrapAngle,
} from "@/domain/topography";
import { mean } from "@/domain/topography/statistics";
import { type FittedConic, fitConic } from "./conic-fit";
import type { Sag } from "./geometry";

/** The steepest place of a cornea: its position in mm and its curvature in dioptres. */
export interface Apex extends Position {
  curvature: number;
}

export interface MeasuredCornea {
  sag: Sag;
  /** The radius up to which every meridian was measured; beyond it the surface is extrapolated. */
  minCoverage: number;
  meridianCount: number;
  apex: Apex | null;
}

/** The points' distance, angle, meridian index, elevation and curvature, in columns; NaN for what one lacks. */
type Columns = Record<"a" | "t" | "m" | "e" | "c", Float64Array>;

interface Meridian {
  angle: number;
  /** Ascending. */
  radii: Float64Array;
  sags: Float64Array;
  fit: FittedConic | null;
}

const MIN_POINTS = 100;
const MIN_SAMPLES = 5;
const MIN_MERIDIANS = 8;
const MIN_APEX_POINTS = 20;

/**
 * A cornea is built once for each list, before the engine has made this code fast. Its loops over the points
 * are small functions, or call one for each point: the engine compiles a small function in the background
 * after a few calls, where a long loop in a large function is compiled while the page waits, and again at the
 * next list.
 */
function columnsOf(points: Points): Columns {
  const count = points.length;
  const a = new Float64Array(count);
  const t = new Float64Array(count);
  const m = new Float64Array(count);
  const e = new Float64Array(count);
  const c = new Float64Array(count);
  const columns = { a, t, m, e, c };
  for (let i = 0; i < count; i++) readPoint(points[i], i, columns);
  return columns;
}

function readPoint(point: PivotPoint, row: number, { a, t, m, e, c }: Columns): void {
  a[row] = radiusOf(point) ?? Number.NaN;
  t[row] = thetaOf(point) ?? Number.NaN;
  m[row] = meridianOf(point) ?? Number.NaN;
  e[row] = elevationOf(point) ?? Number.NaN;
  c[row] = curvatureOf(point) ?? Number.NaN;
}

/** The rows of the points that have an angle and whose `column` lies within `low`..`high`, and `a` within `near`..`far`. */
function rowsWithin(
  { a, t }: Columns,
  column: Float64Array,
  low: number,
  high: number,
  near: number,
  far: number,
): number[] {
  const rows: number[] = [];
  for (let row = 0; row < t.length; row++) {
    const value = column[row];
    const radius = a[row];
    if (!Number.isNaN(t[row]) && value >= low && value <= high && radius >= near && radius <= far)
      rows.push(row);
  }
  return rows;
}

function valuesAt(column: Float64Array, rows: readonly number[]): Float64Array {
  const values = new Float64Array(rows.length);
  for (let i = 0; i < rows.length; i++) values[i] = column[rows[i]];
  return values;
}

/** Steps that `seek` walks from its last answer before it bisects what is left. */
const WALKED = 4;

/**
 * Index of the last of the ascending values that is not above `value`; −1 when all are. A map asks
 * for one neighbouring point after another, so walking from the last answer beats bisecting; a lens off
 * centre reads, near its own centre, angles of the cornea far apart, which bisecting finds quicker.
 */
function seek(ascending: Float64Array, value: number, from: number): number {
  const last = ascending.length - 1;
  let index = Math.min(from, last);
  for (let step = 0; step < WALKED; step++) {
    if (index >= 0 && ascending[index] > value) index--;
    else if (index < last && ascending[index + 1] <= value) index++;
    else return index;
  }
  // The answer lies between `low` and `high`: ascending[low] <= value < ascending[high], either end left open.
  let low = -1;
  let high = last + 1;
  if (index >= 0 && ascending[index] > value) high = index;
  else low = index;
  while (high - low > 1) {
    const middle = (low + high) >> 1;
    if (ascending[middle] > value) high = middle;
    else low = middle;
  }
  return low;
}

/** Some instruments give depths behind the apex and others heights: the slope tells which. */
function sagsOf({ a, e }: Columns, rows: readonly number[]): Float64Array | null {
  let highest = 0;
  let widest = 0;
  for (const row of rows) {
    highest = Math.max(highest, e[row]);
    widest = Math.max(widest, a[row]);
  }
  // The mean elevations of the inner and the outer third, summed in the points' order.
  let innerSum = 0;
  let innerCount = 0;
  let outerSum = 0;
  let outerCount = 0;
  for (const row of rows) {
    if (a[row] < widest / 3) {
      innerSum += e[row];
      innerCount++;
    } else if (a[row] > (2 * widest) / 3) {
      outerSum += e[row];
      outerCount++;
    }
  }
  if (innerCount === 0 || outerCount === 0) return null;
  const inner = innerSum / innerCount;
  const outer = outerSum / outerCount;
  if (outer > inner) return e;
  const depths = new Float64Array(e.length);
  for (let row = 0; row < e.length; row++) depths[row] = highest - e[row];
  return depths;
}

/** The rows of each meridian index, in the order the indices first appear. A loop of its own, see `columnsOf`. */
function rowsByMeridian(m: Float64Array, rows: readonly number[]): number[][] {
  const groups = new Map<number, number[]>();
  for (const row of rows) {
    const group = groups.get(m[row]);
    if (group) group.push(row);
    else groups.set(m[row], [row]);
  }
  return [...groups.values()];
}

function meridianThrough({ a, t }: Columns, allSags: Float64Array, group: number[]): Meridian {
  const angle = wrapAngle(t[group[0]]);
  group.sort((one, other) => a[one] - a[other]);
  const radii = valuesAt(a, group);
  const sags = valuesAt(allSags, group);
  return { angle, radii, sags, fit: fitConic(radii, sags) };
}

function meridiansOf(columns: Columns, allSags: Float64Array, rows: readonly number[]): Meridian[] {
  return rowsByMeridian(columns.m, rows)
    .filter((group) => group.length >= MIN_SAMPLES)
    .map((group) => meridianThrough(columns, allSags, group))
    .sort((one, other) => one.angle - other.angle);
}

/** `ring` is where to start looking for `r`. */
const meridianSag = (meridian: Meridian, r: number, ring: number): number =>
  meridianSagAt(meridian, r, seek(meridian.radii, r, ring));

/** `at` is the sample at or below `r`, as `seek` finds it. */
function meridianSagAt({ radii, sags, fit }: Meridian, r: number, at: number): number {
  const last = radii.length - 1;
  if (fit && (r < radii[0] || r > radii[last])) return fit.z0 + conic_sag(fit.radius, fit.p, r);
  const i = Math.min(Math.max(at, 0), last - 1);
  const span = radii[i + 1] - radii[i];
  return span > 0 ? sags[i] + ((sags[i + 1] - sags[i]) * (r - radii[i])) / span : sags[i];
}

/**
 * `meridianSagAt` at each of the radii `at`, written from `start` of `out`. The sample below each radius is
 * found by walking on from the last one, which is quickest when they ascend.
 */
function alongMeridian(
  { radii, sags, fit }: Meridian,
  at: ArrayLike<number>,
  out: Float64Array,
  start: number,
) {
  const last = radii.length - 1;
  const inner = radii[0];
  const outer = radii[last];
  let index = 0;
  for (let k = 0; k < at.length; k++) {
    const r = at[k];
    while (index >= 0 && radii[index] > r) index--;
    while (index + 1 <= last && radii[index + 1] <= r) index++;
    if (fit && (r < inner || r > outer)) {
      out[start + k] = fit.z0 + conic_sag(fit.radius, fit.p, r);
      continue;
    }
    const i = index < 0 ? 0 : Math.min(index, last - 1);
    const span = radii[i + 1] - radii[i];
    out[start + k] = span > 0 ? sags[i] + ((sags[i + 1] - sags[i]) * (r - radii[i])) / span : sags[i];
  }
}

/**
 * Writes `count` depths into `out` from `at`: those of `along` from `first` and from `second`, weighed by
 * `1 - share` and `share`, less `depth`. A function of one row, so that the engine compiles it in the
 * background after a few rows; a loop over the whole grid would be compiled while the page waits.
 */
function blendRow(
  out: Float64Array,
  at: number,
  along: Float64Array,
  first: number,
  second: number,
  count: number,
  share: number,
  depth: number,
): void {
  const rest = 1 - share;
  for (let k = 0; k < count; k++) out[at + k] = along[first + k] * rest + along[second + k] * share - depth;
}

function surfaceThrough(meridians: readonly Meridian[]): Sag {
  const count = meridians.length;
  const angles = new Float64Array(meridians.map(({ angle }) => angle));
  const apexDepth = mean(meridians.flatMap(({ fit }) => (fit ? [fit.z0] : []))) ?? 0;
  let index = 0;
  /** The meridians on either side of an angle, and how far the angle lies from the first towards the second. */
  const around = (theta: number) => {
    const angle = wrapAngle(theta);
    index = seek(angles, angle, index);
    const before = index < 0 ? count - 1 : index;
    const after = index + 1 < count ? index + 1 : 0;
    const start = index < 0 ? meridians[before].angle - TURN : meridians[before].angle;
    const end = index === count - 1 ? meridians[after].angle + TURN : meridians[after].angle;
    return { before, after, share: (angle - start) / (end - start) };
  };
  let ring = 0;
  const sag: Sag = (theta, r) => {
    if (r <= 1e-9) return 0;
    const { before, after, share } = around(theta);
    ring = seek(meridians[before].radii, r, ring);
    return (
      meridianSagAt(meridians[before], r, ring) * (1 - share) +
      meridianSag(meridians[after], r, ring) * share -
      apexDepth
    );
  };
  // Each meridian is read once at each radius, and not again for every angle between it and the next. A map's
  // grid is read before the engine has made these loops fast, so they call nothing and make nothing per cell.
  sag.overRings = (nTheta, radii) => {
    const width = radii.length;
    const along = new Float64Array(count * width);
    for (let m = 0; m < count; m++) alongMeridian(meridians[m], radii, along, m * width);
    // The surface is 0 at its centre: those columns are set once a row is made, not tested at every cell.
    const centres: number[] = [];
    for (let k = 0; k < width; k++) if (radii[k] <= 1e-9) centres.push(k);
    const depths = new Float64Array(nTheta * width);
    for (let a = 0, row = 0; a < nTheta; a++, row += width) {
      const { before, after, share } = around((TURN * a) / nTheta);
      blendRow(depths, row, along, before * width, after * width, width, share, apexDepth);
      for (let c = 0; c < centres.length; c++) depths[row + centres[c]] = 0;
    }
    return depths;
  };
  return sag;
}

/** The centre of the steepest dioptre, capped at the 98th centile so that a stray point cannot pull it. */
function findApex(columns: Columns): Apex | null {
  const { a, c, t } = columns;
  const central = rowsWithin(columns, c, 30, 60, 0, 2.5);
  if (central.length < MIN_APEX_POINTS) return null;
  const sorted = valuesAt(c, central).sort();
  const curvature = sorted[Math.min(Math.ceil(0.98 * sorted.length), sorted.length - 1)];
  let x = 0;
  let y = 0;
  let total = 0;
  for (const row of central) {
    const weight = Math.min(c[row], curvature) - (curvature - 1);
    if (weight <= 0) continue;
    x += weight * a[row] * Math.cos(t[row]);
    y += weight * a[row] * Math.sin(t[row]);
    total += weight;
  }
  return { x: x / total, y: y / total, curvature };
}

function buildCornea(points: Points): MeasuredCornea | null {
  if (points.length < MIN_POINTS) return null;
  const columns = columnsOf(points);
  // Strictly positive elevations and distances: the smallest number above 0 is the least of each.
  const measured = rowsWithin(columns, columns.e, Number.MIN_VALUE, Infinity, Number.MIN_VALUE, Infinity);
  const sags = sagsOf(columns, measured);
  if (!sags) return null;
  const meridians = meridiansOf(columns, sags, measured);
  if (meridians.length < MIN_MERIDIANS) return null;
  return {
    sag: surfaceThrough(meridians),
    minCoverage: meridians.reduce((least, { radii }) => Math.min(least, radii[radii.length - 1]), Infinity),
    meridianCount: meridians.length,
    apex: findApex(columns),
  };
}

/** The surface through a topography's points, built once for each list; null when they are too few. */
export const cornea_from_points: (points: Points) => MeasuredCornea | null = oncePerList(buildCornea);
