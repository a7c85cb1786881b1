import { conic_sag } from "@/domain/lens";
import {
  curvatureOf,
  elevationOf,
  meridianOf,
  oncePerList,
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

/** A point as distance, angle, meridian index, elevation and curvature; NaN for what it lacks. */
type Sample = Record<"a" | "t" | "m" | "e" | "c", number>;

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

const samplesOf = (points: Points): Sample[] =>
  points
    .map((point) => ({
      a: radiusOf(point) ?? Number.NaN,
      t: thetaOf(point) ?? Number.NaN,
      m: meridianOf(point) ?? Number.NaN,
      e: elevationOf(point) ?? Number.NaN,
      c: curvatureOf(point) ?? Number.NaN,
    }))
    .filter(({ t }) => !Number.isNaN(t));

/**
 * Index of the last of the ascending values that is not above `value`; −1 when all are. A map asks
 * for one neighbouring point after another, so walking from the last answer beats bisecting.
 */
function seek(ascending: Float64Array, value: number, from: number): number {
  let index = Math.min(from, ascending.length - 1);
  while (index >= 0 && ascending[index] > value) index--;
  while (index + 1 < ascending.length && ascending[index + 1] <= value) index++;
  return index;
}

/** Some instruments give depths behind the apex and others heights: the slope tells which. */
function sagReader(points: readonly Sample[]): ((point: Sample) => number) | null {
  const highest = points.reduce((top, { e }) => Math.max(top, e), 0);
  const widest = points.reduce((top, { a }) => Math.max(top, a), 0);
  const inner = mean(points.filter(({ a }) => a < widest / 3).map(({ e }) => e));
  const outer = mean(points.filter(({ a }) => a > (2 * widest) / 3).map(({ e }) => e));
  if (inner === null || outer === null) return null;
  return outer > inner ? ({ e }) => e : ({ e }) => highest - e;
}

function meridiansOf(points: readonly Sample[], sagOf: (point: Sample) => number): Meridian[] {
  const groups = new Map<number, Sample[]>();
  for (const point of points) {
    const group = groups.get(point.m);
    if (group) group.push(point);
    else groups.set(point.m, [point]);
  }
  return [...groups.values()]
    .filter((samples) => samples.length >= MIN_SAMPLES)
    .map((samples) => {
      const angle = wrapAngle(samples[0].t);
      samples.sort((one, other) => one.a - other.a);
      const radii = new Float64Array(samples.map(({ a }) => a));
      const sags = new Float64Array(samples.map(sagOf));
      return { angle, radii, sags, fit: fitConic(radii, sags) };
    })
    .sort((one, other) => one.angle - other.angle);
}

/** `ring` is where to start looking for `r`. */
function meridianSag({ radii, sags, fit }: Meridian, r: number, ring: number): number {
  const last = radii.length - 1;
  if (fit && (r < radii[0] || r > radii[last])) return fit.z0 + conic_sag(fit.radius, fit.p, r);
  const i = Math.min(Math.max(seek(radii, r, ring), 0), last - 1);
  const span = radii[i + 1] - radii[i];
  return span > 0 ? sags[i] + ((sags[i + 1] - sags[i]) * (r - radii[i])) / span : sags[i];
}

function surfaceThrough(meridians: readonly Meridian[]): Sag {
  const count = meridians.length;
  const angles = new Float64Array(meridians.map(({ angle }) => angle));
  const apexDepth = mean(meridians.flatMap(({ fit }) => (fit ? [fit.z0] : []))) ?? 0;
  let index = 0;
  let ring = 0;
  return (theta, r) => {
    if (r <= 1e-9) return 0;
    const angle = wrapAngle(theta);
    index = seek(angles, angle, index);
    const before = meridians[index < 0 ? count - 1 : index];
    const after = meridians[index + 1 < count ? index + 1 : 0];
    const start = index < 0 ? before.angle - TURN : before.angle;
    const end = index === count - 1 ? after.angle + TURN : after.angle;
    const share = (angle - start) / (end - start);
    ring = seek(before.radii, r, ring);
    return meridianSag(before, r, ring) * (1 - share) + meridianSag(after, r, ring) * share - apexDepth;
  };
}

/** The centre of the steepest dioptre, capped at the 98th centile so that a stray point cannot pull it. */
function findApex(points: readonly Sample[]): Apex | null {
  const central = points.filter(({ a, c }) => c >= 30 && c <= 60 && a >= 0 && a <= 2.5);
  if (central.length < MIN_APEX_POINTS) return null;
  const sorted = new Float64Array(central.map(({ c }) => c)).sort();
  const curvature = sorted[Math.min(Math.ceil(0.98 * sorted.length), sorted.length - 1)];
  let [x, y, total] = [0, 0, 0];
  for (const { a, c, t } of central) {
    const weight = Math.max(0, Math.min(c, curvature) - (curvature - 1));
    x += weight * a * Math.cos(t);
    y += weight * a * Math.sin(t);
    total += weight;
  }
  return { x: x / total, y: y / total, curvature };
}

function buildCornea(points: Points): MeasuredCornea | null {
  if (points.length < MIN_POINTS) return null;
  const samples = samplesOf(points);
  const measured = samples.filter(({ e, a }) => e > 0 && a > 0);
  const sagOf = sagReader(measured);
  if (!sagOf) return null;
  const meridians = meridiansOf(measured, sagOf);
  if (meridians.length < MIN_MERIDIANS) return null;
  return {
    sag: surfaceThrough(meridians),
    minCoverage: meridians.reduce((least, { radii }) => Math.min(least, radii[radii.length - 1]), Infinity),
    meridianCount: meridians.length,
    apex: findApex(samples),
  };
}

/** The surface through a topography's points, built once for each list; null when they are too few. */
export const cornea_from_points: (points: Points) => MeasuredCornea | null = oncePerList(buildCornea);
