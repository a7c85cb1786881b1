import { useEffect, useState } from "react";
import { blinkOffset, CENTRED, type Offset } from "@/domain/fluorescein";

export interface LensMotion {
  offset: Offset;
  moveTo: (offset: Offset) => void;
  /** The offset has only just changed: a draft map will do, since another is likely to follow. */
  moving: boolean;
  blinking: boolean;
  /** Stopping recentres the lens. */
  setBlinking: (blinking: boolean) => void;
}

const REST_MS = 150;

/** Where the lens stands: where it was put, or where a blink carries it, at most every `intervalMs`. */
export function useLensMotion(intervalMs: number): LensMotion {
  const [offset, moveTo] = useState(CENTRED);
  const [blinking, setBlinking] = useState(false);
  const [restingAt, setRestingAt] = useState(offset);

  useEffect(() => {
    const timer = setTimeout(() => setRestingAt(offset), REST_MS);
    return () => clearTimeout(timer);
  }, [offset]);

  useEffect(() => {
    if (!blinking) return;
    const start = performance.now();
    let shown = Number.NEGATIVE_INFINITY;
    let request = requestAnimationFrame(function advance(now) {
      if (now - shown >= intervalMs) {
        shown = now;
        moveTo(blinkOffset(Math.max(0, now - start)));
      }
      request = requestAnimationFrame(advance);
    });
    return () => {
      cancelAnimationFrame(request);
      moveTo(CENTRED);
    };
  }, [blinking, intervalMs]);

  return { offset, moveTo, moving: offset !== restingAt, blinking, setBlinking };
}
