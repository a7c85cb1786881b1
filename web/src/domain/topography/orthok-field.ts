import { roundHalfAway } from "@/domain/numbers";
import type { Pair } from "./circle-fit";
import { type Points, type Position, TURN } from "./points";
import { interpolatePolar, polarGrid } from "./polar-grid";

/** The treatment's effect, D, in a direction and at a distance from some centre. Null where unmeasured. */
export type EffectField = (angle: number, distance: number) => number | null;

export const CORNEAL_CENTRE: Position = { x: 0, y: 0 };

/** The directions in which a treatment is read, every 5°, in radians. */
export const DIRECTIONS: readonly number[] = Array.from({ length: 72 }, (_, index) => (index / 72) * TURN);

/** A difference map has no centre point: its first ring stands for it. */
const FIRST_RING = 0.1;

/** Reads a difference map around a centre. `sign` makes the change that the lens aims at positive. */
export function effectFields(points: Points, sign: 1 | -1): (centre: Position) => EffectField {
  const grid = polarGrid(points, { signed: true });
  return (centre) => (angle, distance) => {
    const x = centre.x + distance * Math.cos(angle);
    const y = centre.y + distance * Math.sin(angle);
    // Rounded, so that a sample on the last ring does not fall just outside it.
    const radius = Math.max(FIRST_RING, roundHalfAway(Math.sqrt(x * x + y * y), 9));
    const change = interpolatePolar(grid, Math.atan2(y, x), radius);
    return change === null ? null : sign * change;
  };
}

export const pointToward = ({ x, y }: Position, angle: number, distance: number): Pair => [
  x + distance * Math.cos(angle),
  y + distance * Math.sin(angle),
];
