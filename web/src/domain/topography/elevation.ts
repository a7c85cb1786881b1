import { elevationOf, type PivotPoint, type Points, radiusOf, thetaOf } from "./points";
import { elevationRange, type Range } from "./ranges";
import { mean } from "./statistics";

interface Height {
  point: PivotPoint;
  r: number;
  e: number;
}

/** Radii in mm. */
const FIT_ZONE = 4;
const APEX_ZONE = 0.6;
const PERIPHERY = 3;
const MIN_FIT_POINTS = 20;

function heightsOf(points: Points): Height[] {
  const heights: Height[] = [];
  for (const point of points) {
    const r = radiusOf(point);
    const e = elevationOf(point);
    if (r !== null && e !== null && thetaOf(point) !== null) heights.push({ point, r, e });
  }
  return heights;
}

/** The least-squares sphere centred on the axis: r² + e² = 2 × centre × e + p. */
function fitSphere(heights: readonly Height[]): { centre: number; radius: number } | null {
  const average = (term: (height: Height) => number) => mean(heights.map(term)) ?? Number.NaN;
  const meanE = average(({ e }) => e);
  const meanSquares = average(({ r, e }) => r * r + e * e);
  const variance = average(({ e }) => (e - meanE) ** 2);
  const slope = average(({ r, e }) => (e - meanE) * (r * r + e * e - meanSquares)) / variance;
  const centre = slope / 2;
  const radius = Math.sqrt(meanSquares - slope * meanE + centre * centre);
  return variance > 1e-18 && Number.isFinite(radius) ? { centre, radius } : null;
}

const meanHeight = (heights: readonly Height[]) => mean(heights.map(({ e }) => e));

/**
 * Each point's height above the best-fit sphere in µm, as its `c`, whether the instrument counts
 * elevations towards the eye or away from it. Without elevations the map is empty.
 */
export function elevationMap(points: Points): { points: Points; range: Range; bfsRadius?: number } {
  const heights = heightsOf(points);
  const central = heights.filter(({ r }) => r <= FIT_ZONE);
  const sphere = fitSphere(central.length >= MIN_FIT_POINTS ? central : heights);
  if (!sphere) return { points: [], range: elevationRange([]) };

  const { centre, radius } = sphere;
  const apex = meanHeight(heights.filter(({ r }) => r <= APEX_ZONE)) ?? meanHeight(heights) ?? 0;
  const branch = Math.abs(centre + radius - apex) <= Math.abs(centre - radius - apex) ? 1 : -1;
  const periphery = meanHeight(heights.filter(({ r }) => r > PERIPHERY));
  // A map too narrow to have a periphery slopes the way its sphere does.
  const fallsOutward = periphery === null ? branch === 1 : periphery < apex;
  const toMicrons = fallsOutward ? 1000 : -1000;

  const converted = heights.map(({ point, r, e }) => ({
    ...point,
    c: r < radius ? (e - centre - branch * Math.sqrt(radius * radius - r * r)) * toMicrons : Number.NaN,
  }));
  const range = elevationRange(converted.filter((_, at) => heights[at].r <= FIT_ZONE));
  return { points: converted, range, bfsRadius: radius };
}
