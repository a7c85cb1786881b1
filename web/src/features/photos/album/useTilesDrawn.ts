import { useEffect, useState } from "react";
import { runWhenIdle } from "@/core/idle";

/** About what a panel shows at once: two rows of six. */
export const TILES_AT_ONCE = 12;
/** A few ms of drawing: small enough to slip between two frames while the first photos come. */
const TILES_A_TURN = 5;

/**
 * How many of an album's `count` tiles to draw: a screenful at once, then a few more at each idle moment,
 * so that its first rows, and their photos, wait for nothing below them.
 */
export function useTilesDrawn(count: number): number {
  const [drawn, setDrawn] = useState(TILES_AT_ONCE);
  useEffect(() => {
    if (drawn >= count) return;
    return runWhenIdle([() => setDrawn((shown) => shown + TILES_A_TURN)]);
  }, [drawn, count]);
  return drawn;
}
