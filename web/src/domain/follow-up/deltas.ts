import { roundHalfUp } from "@/domain/numbers";

/** Lens values lie on a grid of hundredths: sums and differences go through this before any comparison. */
export const round2 = (value: number): number => roundHalfUp(value, 2);

/** Findings that agree never add up: the largest wins. Null when they pull both ways. */
export function combineDeltas(deltas: readonly (number | undefined)[]): number | null {
  const given = deltas.map((delta) => delta ?? 0);
  const [lowest, highest] = [Math.min(0, ...given), Math.max(0, ...given)];
  return lowest < 0 && highest > 0 ? null : lowest + highest;
}

/** As `combineDeltas`, but a contradiction changes nothing and adds its text to the messages. */
export function agreedDelta(
  deltas: readonly (number | undefined)[],
  contradiction: string,
  messages: string[],
): number {
  const delta = combineDeltas(deltas);
  if (delta === null) messages.push(contradiction);
  return delta ?? 0;
}
