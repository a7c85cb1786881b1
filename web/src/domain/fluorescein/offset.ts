/** Where the lens centre stands from the corneal centre, in mm. */
export interface Offset {
  dx: number;
  dy: number;
}

export const CENTRED: Offset = { dx: 0, dy: 0 };

const MAX_DECENTRATION = 2;

export const decentration = ({ dx, dy }: Offset): number => Math.hypot(dx, dy);

/** The same direction, no farther than a lens can go. */
export function limitOffset(offset: Offset): Offset {
  const scale = Math.min(1, MAX_DECENTRATION / decentration(offset));
  return { dx: offset.dx * scale, dy: offset.dy * scale };
}

const BLINK = { cycleMs: 1600, rise: 0.18, lift: 0.9 };

/** Where a blinking eye holds the lens: the lid lifts it quickly, then it sinks back. */
export function blinkOffset(elapsedMs: number): Offset {
  const phase = (elapsedMs % BLINK.cycleMs) / BLINK.cycleMs;
  const height = phase < BLINK.rise ? phase / BLINK.rise : 1 - (phase - BLINK.rise) / (1 - BLINK.rise);
  return { dx: 0, dy: BLINK.lift * height };
}
