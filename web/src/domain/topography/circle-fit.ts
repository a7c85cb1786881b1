import type { Disc } from "./points";

export type Pair = readonly [x: number, y: number];

interface Circle {
  x: number;
  y: number;
  radius: number;
}

type Row = [number, number, number];

const determinant = ([a, b, c]: Row[]) =>
  a[0] * (b[1] * c[2] - b[2] * c[1]) -
  a[1] * (b[0] * c[2] - b[2] * c[0]) +
  a[2] * (b[0] * c[1] - b[1] * c[0]);

/** Algebraic least squares on x² + y² = A x + B y + C. Null when the points define no circle. */
export function fitCircle(points: readonly Pair[]): Circle | null {
  const normal = [0, 1, 2].map((): Row => [0, 0, 0]);
  const right: Row = [0, 0, 0];
  for (const [x, y] of points) {
    const terms = [x, y, 1];
    for (let i = 0; i < 3; i++) {
      right[i] += terms[i] * (x * x + y * y);
      for (let j = 0; j < 3; j++) normal[i][j] += terms[i] * terms[j];
    }
  }
  const whole = determinant(normal);
  if (Math.abs(whole) < 1e-12) return null;
  const solve = (unknown: number) =>
    determinant(normal.map((row, i) => (i === unknown ? right : row))) / whole;
  const x = solve(0) / 2;
  const y = solve(1) / 2;
  const squared = solve(2) + x * x + y * y;
  return squared > 0 ? { x, y, radius: Math.sqrt(squared) } : null;
}

/** An outline counts when it was found in this share of the directions searched. */
const MIN_OUTLINE_SHARE = 0.6;

/** The disc through an outline given direction by direction, null where a direction has no point. */
export function fitOutline(outline: readonly (Pair | null)[]): Disc | null {
  const found = outline.filter((point) => point !== null);
  const circle = found.length >= MIN_OUTLINE_SHARE * outline.length ? fitCircle(found) : null;
  return circle && { center: { x: circle.x, y: circle.y }, diameter: 2 * circle.radius };
}
