import { curvatureOf, type Points } from "./points";
import { inSlices } from "./scratch";
import { percentiles, present, rankOf, roundDownTo, roundUpTo } from "./statistics";

/** The values at the two ends of a colour scale. */
export type Range = readonly [low: number, high: number];

const valuesOf = (points: Points) => present(points.map(curvatureOf));

/** The shares of the values below a map's range and above it, left out as outliers. */
const [LOW_SHARE, HIGH_SHARE] = [0.02, 0.98];
/** The ends of a curvature range fall on whole steps of this, D. */
const UNIT = 0.5;
const LEAST_WIDTH = 2;

const widened = (low: number, high: number): Range => [low, Math.max(high, low + LEAST_WIDTH)];

function spread(curvatures: readonly number[]): Range {
  const [low, high] = percentiles(curvatures, LOW_SHARE, HIGH_SHARE);
  return widened(roundDownTo(low, UNIT), roundUpTo(high, UNIT));
}

/** A cornea's curvatures lie within these, D: what lies outside was measured off it. */
const [PLAUSIBLE_LOW, PLAUSIBLE_HIGH] = [30, 60];
const FIRST_STEP = Math.floor(PLAUSIBLE_LOW / UNIT);
const STEPS = Math.ceil(PLAUSIBLE_HIGH / UNIT) - FIRST_STEP + 1;

/** How many plausible values fall on each step of `UNIT`, rounded down and rounded up. */
interface Steps {
  downs: Int32Array;
  ups: Int32Array;
  count: number;
}

/** One range for several curvature maps, so that a colour means the same on each. Null under 100 plausible values. */
export function commonCurvatureRange(maps: readonly Points[]): Range | null {
  // Rounding to a step keeps the values in order, so that the low end, the value of a rank rounded down, is the
  // step of that rank among the values' steps rounded down, and the high end likewise among those rounded up.
  // Counting the values by step gives both in one pass over the points, where a new map shown alone would
  // otherwise select two ranks among its thousands of curvatures before it is drawn.
  const steps: Steps = { downs: new Int32Array(STEPS), ups: new Int32Array(STEPS), count: 0 };
  for (const points of maps) inSlices(points.length, (from, to) => countSteps(points, from, to, steps));
  const { downs, ups, count } = steps;
  if (count < 100) return null;
  return widened(stepOfRank(downs, rankOf(LOW_SHARE, count)), stepOfRank(ups, rankOf(HIGH_SHARE, count)));
}

function countSteps(points: Points, from: number, to: number, steps: Steps): void {
  const { downs, ups } = steps;
  let count = 0;
  for (let at = from; at < to; at++) {
    const c = curvatureOf(points[at]);
    if (c === null || c < PLAUSIBLE_LOW || c > PLAUSIBLE_HIGH) continue;
    // As `roundDownTo` and `roundUpTo` work out the step.
    downs[Math.floor(c / UNIT) - FIRST_STEP]++;
    ups[Math.ceil(c / UNIT) - FIRST_STEP]++;
    count++;
  }
  steps.count += count;
}

/** The step, D, of the value of rank `rank` (0 for the smallest), from the number of values at each step. */
function stepOfRank(counts: Int32Array, rank: number): number {
  let step = 0;
  for (let below = counts[0]; below <= rank; below += counts[step]) step++;
  return (FIRST_STEP + step) * UNIT;
}

const ORDINARY_CORNEA: Range = [40, 46];

/** The range of a curvature map shown alone, however sparse or steep it is. */
export function curvatureRange(points: Points): Range {
  const common = commonCurvatureRange([points]);
  if (common) return common;
  const measured = valuesOf(points).filter((c) => c > 0);
  return measured.length > 0 ? spread(measured) : ORDINARY_CORNEA;
}

function symmetricRange(points: Points, unit: number, least: number): Range {
  const [largest = least] = percentiles(valuesOf(points).map(Math.abs), 0.98);
  const bound = Math.max(least, roundUpTo(largest, unit));
  return [-bound, bound];
}

/** ± the 98th percentile of |difference|, rounded up to 0.5 D, at least 1 D. */
export const differenceRange = (points: Points): Range => symmetricRange(points, 0.5, 1);

/** ± the 98th percentile of |elevation|, rounded up to 5 µm, at least 10 µm. */
export const elevationRange = (points: Points): Range => symmetricRange(points, 5, 10);
