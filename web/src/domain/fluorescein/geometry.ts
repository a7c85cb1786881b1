// Lengths are in millimetres, tear-layer thicknesses (TLT) in micrometres and angles in radians,
// unless a name says degrees. x points right and y up, as the fitter faces the eye.

/**
 * Depth of a surface behind its apex, at an angle and a distance from its axis. NaN where it has none.
 * `overRings`, where a surface has it, gives the same values for the rows of a polar grid at once.
 */
export type Sag = ((theta: number, r: number) => number) & { overRings?: RingReader };

/**
 * The depths at the angles 2π a / `nTheta` (row a) and at each of `radii` (column k), as calling the surface
 * would give them, row after row.
 */
export type RingReader = (nTheta: number, radii: ArrayLike<number>) => Float64Array;

/** Radius of the sphere centred on the axis that passes through both points; infinite for a plane. */
export function sphere_through(x1: number, z1: number, x2: number, z2: number): number {
  if (Math.abs(z2 - z1) < 1e-12) return Number.POSITIVE_INFINITY;
  const centre = (x2 * x2 - x1 * x1) / (2 * (z2 - z1)) + (z1 + z2) / 2;
  return Math.hypot(x1, z1 - centre);
}

/** The value at `theta` of a quantity that is `flat` along `axis` and `steep` across it. */
export const blend = (flat: number, steep: number, theta: number, axis: number): number =>
  (flat + steep) / 2 + ((flat - steep) / 2) * Math.cos(2 * (theta - axis));

/** The sag at a point given by its x and y. */
export const sagAtPoint = (sag: Sag, x: number, y: number): number =>
  sag(Math.atan2(y, x), Math.sqrt(x * x + y * y));
