import { KERATOMETRIC_INDEX } from "@/domain/keratometry";
import { roundHalfAway, smoothstep, toRadians } from "@/domain/numbers";
import { fromPolar, type Points, type Position, type Range, rememberGrid, TURN } from "@/domain/topography";
import type { DifferenceColumns } from "../topography/difference";
import type { ThumbnailSize } from "../topography/thumbnail";

export interface DemoCornea {
  kFlat: number;
  kSteep: number;
  axisDeg: number;
  /** Eccentricity. */
  e: number;
}

/** What nights in an ortho-K lens have done to a cornea. */
export interface TreatmentEffect {
  /** In dioptres. */
  flattening: number;
  zoneRadius: number;
  shift?: Position;
}

/** A point as this generator makes it: every member measured. */
export interface Sample {
  a: number;
  c: number;
  e: number;
  m: number;
  r: number;
  t: number;
}

const MERIDIANS = 128;
const RINGS = 23;
const RING_STEP = 0.2;
const INTEGRATION_STEP = 0.01;
/** From the lowest to the highest reading of one curvature, in dioptres. */
const NOISE = 0.12;

/** Numbers from 0 to 1, always the same for one text. */
function seededRandom(text: string): () => number {
  let state = 7;
  for (let at = 0; at < text.length; at++) state = (state * 31 + text.charCodeAt(at)) % 2 ** 32;
  return () => {
    state = (state * 1664525 + 1013904223) % 2 ** 32;
    return state / 2 ** 32;
  };
}

/** What the power along a meridian depends on besides the distance from the centre. */
interface Meridian {
  apical: number;
  /** The meridian's direction. */
  x: number;
  y: number;
}

function meridianAt(theta: number, { kFlat, kSteep, axisDeg }: DemoCornea): Meridian {
  const apical = (kFlat + kSteep) / 2 + ((kFlat - kSteep) / 2) * Math.cos(2 * (theta - toRadians(axisDeg)));
  const { x, y } = fromPolar(theta, 1);
  return { apical, x, y };
}

/**
 * The power at `rho` along a meridian: the conic's, plus a flattened centre and the steeper ring around it
 * when nights in a lens have left them. Called some sixty thousand times a topography, so it takes plain
 * numbers and makes nothing.
 */
function powerAt(
  rho: number,
  apical: number,
  x: number,
  y: number,
  e: number,
  effect: TreatmentEffect | undefined,
  shiftX: number,
  shiftY: number,
): number {
  const conic = KERATOMETRIC_INDEX / Math.sqrt(apical ** 2 + (e * rho) ** 2);
  if (!effect) return conic;
  const { flattening, zoneRadius } = effect;
  const distance = Math.sqrt((x * rho - shiftX) ** 2 + (y * rho - shiftY) ** 2);
  const centre = 1 - smoothstep(zoneRadius - 0.45, zoneRadius + 0.25, distance);
  const ring = 0.55 * Math.exp(-((distance - (zoneRadius + 0.75)) ** 2) / (2 * 0.38 ** 2));
  return conic + flattening * (ring - centre);
}

/** What a topographer would measure on this cornea. `seed` fixes its noise. */
export function demoTopography(seed: string, cornea: DemoCornea, effect?: TreatmentEffect): Points {
  const points = demoPoints(seed, cornea, effect);
  rememberDemoGrid(points);
  return points;
}

/** The points of `demoTopography`, for a thread that draws no map: made meridian by meridian, outwards. */
export function demoPoints(seed: string, cornea: DemoCornea, effect?: TreatmentEffect): Sample[] {
  const draw = seededRandom(seed);
  const points: Sample[] = [];
  const { e } = cornea;
  const shiftX = effect?.shift?.x ?? 0;
  const shiftY = effect?.shift?.y ?? 0;
  for (let m = 0; m < MERIDIANS; m++) {
    const theta = (m / MERIDIANS) * TURN;
    const { apical, x, y } = meridianAt(theta, cornea);
    let elevation = 0;
    let position = 0;
    for (let r = 0; r < RINGS; r++) {
      const rho = (r + 1) * RING_STEP;
      for (; position < rho - 1e-9; position += INTEGRATION_STEP) {
        const middle = position + INTEGRATION_STEP / 2;
        const radius = KERATOMETRIC_INDEX / powerAt(middle, apical, x, y, e, effect, shiftX, shiftY);
        elevation += (middle / Math.sqrt(Math.max(radius ** 2 - middle ** 2, 1e-6))) * INTEGRATION_STEP;
      }
      const power = powerAt(rho, apical, x, y, e, effect, shiftX, shiftY);
      points.push({
        a: roundHalfAway(rho, 3),
        c: roundHalfAway(power + (draw() - 0.5) * NOISE, 3),
        e: roundHalfAway(elevation, 5),
        m,
        r,
        t: roundHalfAway(theta, 5),
      });
    }
  }
  return points;
}

/**
 * Hands the maps the grid of points that `demoPoints` made, wherever they were made: they come meridian by
 * meridian, outwards, and are taken as they are, without sorting them again.
 */
export function rememberDemoGrid(points: readonly Sample[]): void {
  const meridians: Sample[][] = [];
  for (let start = 0; start < points.length; start += RINGS)
    meridians.push(points.slice(start, start + RINGS));
  rememberGrid(points, {}, meridians);
}

/** A thumbnail to paint ahead of a topography: on its own range, or on the one it shares with another. */
export interface DemoThumbnail {
  at: ThumbnailSize;
  /** The seed of a topography made before this one. */
  rangeWith?: string;
}

/** A topography to make: what `demoTopography` is given, and the thumbnails to paint ahead of it. */
export interface DemoJob {
  seed: string;
  cornea: DemoCornea;
  effect?: TreatmentEffect;
  thumbnails?: readonly DemoThumbnail[];
  /** The seed of a later topography made before this one: the change from this one to it is worked out too. */
  changeTo?: string;
}

/** The members of the points of `demoPoints`, in their order: what a worker hands over without a copy. */
export interface PointColumns {
  a: Float64Array;
  c: Float64Array;
  e: Float64Array;
  t: Float64Array;
}

/** A thumbnail that the worker painted, and the range it painted it on. */
export interface PaintedThumbnail {
  at: ThumbnailSize;
  /** The points' own range, or the one they share with the map of `shared.seed` where there is one. */
  range: Range;
  /** For a thumbnail asked for on a shared range: what `commonCurvatureRange` gave, null for none. */
  shared?: { seed: string; range: Range | null };
  colours: Uint8ClampedArray<ArrayBuffer>;
}

export interface MadeTopography {
  seed: string;
  columns: PointColumns;
  /** Those of the job's thumbnails, each on its range. */
  thumbnails?: PaintedThumbnail[];
  /** What `topographyDifference` gives from these points to those of `to`, as the job asked. */
  change?: { to: string; difference: DifferenceColumns | null };
}

export function toColumns(points: readonly Sample[]): PointColumns {
  const column = (member: "a" | "c" | "e" | "t") => Float64Array.from(points, (point) => point[member]);
  return { a: column("a"), c: column("c"), e: column("e"), t: column("t") };
}

/** The points of `demoPoints` again, whose meridian and ring follow from their place. */
export function fromColumns({ a, c, e, t }: PointColumns): Sample[] {
  const points: Sample[] = [];
  for (let i = 0; i < a.length; i++) {
    points.push({ a: a[i], c: c[i], e: e[i], m: Math.floor(i / RINGS), r: i % RINGS, t: t[i] });
  }
  return points;
}
