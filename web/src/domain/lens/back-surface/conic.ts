/** The depth of a conic of apical radius `radius` and p-value `p` at the semi-chord `y`. NaN beyond its edge. */
export function conic_sag(radius: number, p: number, y: number): number {
  // This close to a parabola the general formula has no digits left.
  if (Math.abs(p) < 1e-9) return (y * y) / (2 * radius);
  const square = radius * radius - p * y * y;
  return square > 0 ? (radius - Math.sqrt(square)) / p : Number.NaN;
}

/** The p-value of a signed eccentricity, negative meaning oblate. */
export const pValueOf = (eccentricity: number): number => 1 - eccentricity * Math.abs(eccentricity);

export const eccentricityOf = (p: number): number => Math.sign(1 - p) * Math.sqrt(Math.abs(1 - p));

/** The p-value of the conic of this apical radius that has the given sag at the semi-chord `y`. */
export const pValueThrough = (radius: number, sag: number, y: number): number =>
  (2 * radius * sag - y * y) / (sag * sag);

/** The apical radius of the conic through two points, each a semi-chord and its sag. */
export const apicalRadiusThrough = (y1: number, sag1: number, y2: number, sag2: number): number =>
  (y2 ** 2 * sag1 ** 2 - y1 ** 2 * sag2 ** 2) / (2 * sag2 * sag1 * (sag1 - sag2));
