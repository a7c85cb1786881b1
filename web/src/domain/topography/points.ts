import { finiteOrNull } from "@/domain/numbers";

type Measure = number | null;

/**
 * One measured point, as previews and the cache give it. Any member may be missing or null. Maps
 * are in millimetres from the corneal centre, x to the right, y up, angles counter-clockwise.
 */
export interface PivotPoint {
  /** Distance from the centre, mm. */
  a?: Measure;
  /** Curvature in dioptres, or the value of a derived map. */
  c?: Measure;
  /** Elevation, mm. */
  e?: Measure;
  /** Meridian index. */
  m?: Measure;
  /** Ring index. */
  r?: Measure;
  /** Angle of the meridian, radians. */
  t?: Measure;
  radius?: Measure;
  curvature?: Measure;
  elevation?: Measure;
  meridian?: Measure;
  theta?: Measure;
}

/** A point list is never modified: what is derived from it is remembered by its identity. */
export type Points = readonly PivotPoint[];

export interface Topography {
  points: Points;
  ringNumber?: number | null;
  meridianNumber?: number | null;
}

export interface Position {
  x: number;
  y: number;
}

export interface Disc {
  center: Position;
  diameter: number;
}

export const TURN = 2 * Math.PI;

export const radiusOf = (point: PivotPoint): Measure => finiteOrNull(point.a ?? point.radius);
export const curvatureOf = (point: PivotPoint): Measure => finiteOrNull(point.c ?? point.curvature);
export const elevationOf = (point: PivotPoint): Measure => finiteOrNull(point.e ?? point.elevation);
export const meridianOf = (point: PivotPoint): Measure => finiteOrNull(point.m ?? point.meridian);
export const thetaOf = (point: PivotPoint): Measure => finiteOrNull(point.t ?? point.theta);

/** The same angle within 0..2π. */
export function wrapAngle(angle: number): number {
  // Maps call this for every pixel, nearly always within one turn, where the slow remainder is not needed.
  const turned = angle < 0 ? angle + TURN : angle;
  return turned >= 0 && turned < TURN ? turned : ((angle % TURN) + TURN) % TURN;
}

export const fromPolar = (angle: number, radius: number): Position => ({
  x: radius * Math.cos(angle),
  y: radius * Math.sin(angle),
});

/** Computes once for each point list, and forgets when the list is dropped. */
export function oncePerList<T>(compute: (points: Points) => T): (points: Points) => T {
  const known = new WeakMap<Points, T>();
  return (points) => {
    if (!known.has(points)) known.set(points, compute(points));
    return known.get(points) as T;
  };
}
