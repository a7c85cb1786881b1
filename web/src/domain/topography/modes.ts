import type { MapScale } from "./colour-scales";
import { elevationMap } from "./elevation";
import {
  curvatureOf,
  meridianOf,
  oncePerList,
  type PivotPoint,
  type Points,
  radiusOf,
  thetaOf,
} from "./points";
import type { Range } from "./ranges";

export type CurvatureMode = "axial" | "tangential";
export type MapMode = CurvatureMode | "elevation";

export interface ModeChoice<Mode> {
  value: Mode;
  label: string;
  hint: string;
}

const AXIAL = {
  value: "axial",
  label: "Axiale",
  hint: "Courbure axiale (sagittale), telle que mesurée",
} as const;

export const MAP_MODES: readonly ModeChoice<MapMode>[] = [
  AXIAL,
  {
    value: "tangential",
    label: "Tangentielle",
    hint: "Courbure instantanée : fait ressortir les bords de zone et le remodelage",
  },
  { value: "elevation", label: "Élévation", hint: "Écart à la sphère de référence (zone de 8 mm), en µm" },
];

export const DIFFERENCE_MODES: readonly ModeChoice<CurvatureMode>[] = [
  AXIAL,
  {
    value: "tangential",
    label: "Tangentielle",
    hint: "Courbure instantanée : bord de zone et anneau plus nets, plus sensible au bruit",
  },
];

/** A topography in one mode. Its members are props of `TopographyMap`, but for `bfsRadius`. */
interface ModeMap {
  points: Points;
  scale: MapScale;
  unit: "D" | "µm";
  legend?: readonly [string, string];
  range?: Range;
  /** Radius of the best-fit sphere, mm. */
  bfsRadius?: number;
}

interface Sample {
  /** Place in the point list. */
  at: number;
  radius: number;
  curvature: number;
}

function samplesByMeridian(points: Points): Sample[][] {
  const meridians = new Map<number, Sample[]>();
  points.forEach((point, at) => {
    const radius = radiusOf(point);
    const curvature = curvatureOf(point);
    if (radius === null || curvature === null || curvature <= 0) return;
    const key = meridianOf(point) ?? Math.round((thetaOf(point) ?? 0) * 1000);
    const samples = meridians.get(key);
    if (samples) samples.push({ at, radius, curvature });
    else meridians.set(key, [{ at, radius, curvature }]);
  });
  return [...meridians.values()].map((samples) => samples.sort((a, b) => a.radius - b.radius));
}

/** Least-squares slope of curvature against radius at one sample and two on each side; 0 when they give none. */
function slopeAround(samples: readonly Sample[], rank: number): number {
  const first = Math.max(0, rank - 2);
  const end = Math.min(samples.length, rank + 3);
  if (end - first < 3) return 0;
  let totalRadius = 0;
  for (let at = first; at < end; at++) totalRadius += samples[at].radius;
  let covariance = 0;
  let variance = 0;
  for (let at = first; at < end; at++) {
    const offset = samples[at].radius - totalRadius / (end - first);
    covariance += offset * (samples[at].curvature - samples[first].curvature);
    variance += offset * offset;
  }
  return variance > 1e-12 ? covariance / variance : 0;
}

/** The instantaneous curvature is the derivative of r × axial curvature along the meridian. */
function tangentialPoints(points: Points): Points {
  const converted: PivotPoint[] = [...points];
  for (const samples of samplesByMeridian(points)) {
    samples.forEach(({ at, radius, curvature }, rank) => {
      converted[at] = { ...points[at], c: curvature + radius * slopeAround(samples, rank) };
    });
  }
  return converted;
}

const CONVERSIONS: Record<MapMode, (points: Points) => ModeMap> = {
  axial: oncePerList((points) => ({ points, scale: "curvature", unit: "D" })),
  tangential: oncePerList((points) => ({ points: tangentialPoints(points), scale: "curvature", unit: "D" })),
  elevation: oncePerList((points) => ({
    ...elevationMap(points),
    scale: "elevation",
    unit: "µm",
    legend: ["en dessous", "au-dessus"],
  })),
};

/** Measured points in a mode. The same list and mode always give the same object. */
export const convertTopography = (points: Points, mode: MapMode): ModeMap => CONVERSIONS[mode](points);

/** The mode in which to show an exam first: some exports hold elevations alone. */
export const firstMode = (points: Points): MapMode =>
  points.length > 0 && points.every((point) => curvatureOf(point) === null) ? "elevation" : "axial";
