import { curvatureOf, type Points } from "./points";
import { percentiles, present, roundDownTo, roundUpTo } from "./statistics";

/** The values at the two ends of a colour scale. */
export type Range = readonly [low: number, high: number];

const valuesOf = (points: Points) => present(points.map(curvatureOf));

function spread(curvatures: readonly number[]): Range {
  const [low, high] = percentiles(curvatures, 0.02, 0.98);
  const floor = roundDownTo(low, 0.5);
  return [floor, Math.max(roundUpTo(high, 0.5), floor + 2)];
}

/** One range for several curvature maps, so that a colour means the same on each. Null under 100 plausible values. */
export function commonCurvatureRange(maps: readonly Points[]): Range | null {
  // One pass, and no list on the way: a new map shown alone reads its range through ten thousand points.
  const plausible: number[] = [];
  for (const points of maps) {
    for (const point of points) {
      const c = curvatureOf(point);
      if (c !== null && c >= 30 && c <= 60) plausible.push(c);
    }
  }
  return plausible.length >= 100 ? spread(plausible) : null;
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
