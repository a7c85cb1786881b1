import { useEffect, useState } from "react";

/** How far a repeating animation has come, from 0 to 1, at most every `intervalMs`. Null while it is not playing. */
export function useCycle(playing: boolean, cycleMs: number, intervalMs = 0): number | null {
  const [phase, setPhase] = useState(0);
  useEffect(() => {
    if (!playing) return;
    const start = performance.now();
    let shown = start;
    let request = requestAnimationFrame(function advance(now) {
      if (now - shown >= intervalMs) {
        shown = now;
        setPhase(((now - start) % cycleMs) / cycleMs);
      }
      request = requestAnimationFrame(advance);
    });
    return () => {
      cancelAnimationFrame(request);
      setPhase(0);
    };
  }, [playing, cycleMs, intervalMs]);
  return playing ? phase : null;
}
