import { toRadians } from "@/domain/numbers";
import { type PivotPoint, TURN } from "./points";

interface Place {
  x: number;
  y: number;
  radius: number;
  angle: number;
}

/** A map for tests: `measure` gives the curvature, or the members, of each point. */
export function sampleMap(
  measure: (place: Place) => number | PivotPoint | null,
  { meridians = 128, rings = 90, coverage = 4.5 } = {},
): PivotPoint[] {
  return Array.from({ length: meridians * rings }, (_, index) => {
    const m = Math.floor(index / rings);
    const radius = (((index % rings) + 1) / rings) * coverage;
    const angle = (m / meridians) * TURN;
    const value = measure({ x: radius * Math.cos(angle), y: radius * Math.sin(angle), radius, angle });
    return { a: radius, m, t: angle, ...(typeof value === "object" && value ? value : { c: value }) };
  });
}

/** 42 D along the flat axis, 45 D across it. */
export const toricCornea = (flatAxis: number) =>
  sampleMap(({ angle }) => 42 + 3 * Math.sin(angle - toRadians(flatAxis)) ** 2);

/**
 * The change that a reshaping lens leaves at `distance` from its centre: `effect` in the middle,
 * back to zero at `edge`, then an opposite ring of half its strength, 1.4 mm wide.
 */
export function reshaping(distance: number, effect: number, edge: number): number {
  if (distance <= edge) return effect * (1 - (distance / edge) ** 4);
  return distance < edge + 1.4 ? (-effect / 2) * Math.sin((Math.PI * (distance - edge)) / 1.4) : 0;
}
