/** A conic whose apex lies at the depth `z0`. */
export interface FittedConic {
  z0: number;
  radius: number;
  p: number;
}

/** The determinant of the matrix whose columns are (a, b, c), (d, e, f) and (g, h, i). */
const determinant = (
  a: number,
  b: number,
  c: number,
  d: number,
  e: number,
  f: number,
  g: number,
  h: number,
  i: number,
) => a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);

/**
 * Least squares of r² = a + c·z − p·z², by Cramer's rule on the normal equations. A cornea fits one a meridian,
 * before the engine has made this fast, so its determinants take plain numbers and unpack no arrays.
 */
function solveQuadric(radii: Float64Array, sags: Float64Array) {
  // The sums of z to the powers 1 to 4, and of r² times z to the powers 0 to 2.
  let [z1, z2, z3, z4, m0, m1, m2] = [0, 0, 0, 0, 0, 0, 0];
  for (let i = 0; i < sags.length; i++) {
    const z = sags[i];
    const square = radii[i] * radii[i];
    z1 += z;
    z2 += z * z;
    z3 += z * z * z;
    z4 += z * z * z * z;
    m0 += square;
    m1 += square * z;
    m2 += square * z * z;
  }
  // The columns: constant (n, z1, z2), linear (z1, z2, z3), quadratic (z2, z3, z4) and moments (m0, m1, m2).
  const n = sags.length;
  const whole = determinant(n, z1, z2, z1, z2, z3, z2, z3, z4);
  if (Math.abs(whole) < 1e-12) return null;
  return {
    a: determinant(m0, m1, m2, z1, z2, z3, z2, z3, z4) / whole,
    c: determinant(n, z1, z2, m0, m1, m2, z2, z3, z4) / whole,
    p: -determinant(n, z1, z2, z1, z2, z3, m0, m1, m2) / whole,
  };
}

/** The depth at which r is 0: the root of p·z² − c·z − a nearest to 0, NaN without one. */
function apexDepth(a: number, c: number, p: number): number {
  if (Math.abs(p) < 1e-9) return Math.abs(c) < 1e-12 ? Number.NaN : -a / c;
  const root = Math.sqrt(c * c + 4 * p * a);
  return (c - (c < 0 ? -root : root)) / (2 * p);
}

/** The conic that best fits a meridian's samples; null when none has the radius of a cornea. */
export function fitConic(radii: Float64Array, sags: Float64Array): FittedConic | null {
  const quadric = solveQuadric(radii, sags);
  if (!quadric) return null;
  const { a, c, p } = quadric;
  const z0 = apexDepth(a, c, p);
  const radius = (c - 2 * p * z0) / 2;
  return radius >= 4 && radius <= 15 ? { z0, radius, p } : null;
}
