import { type ReactNode, useRef, useState } from "react";
import { clamp } from "@/domain/numbers";
import { useDoubleTap, usePinch } from "../kit/gestures";
import { feedback } from "../shell/feedback";

const WHOLE = { zoom: 1, x: 0, y: 0 };
const MAX_ZOOM = 4;
const BARELY_ZOOMED = 1.02;

/** Content that two fingers enlarge and one then moves. Two taps show it whole again. */
export function ZoomArea({ minHeight, children }: { minHeight: number; children: ReactNode }) {
  const area = useRef<HTMLDivElement>(null);
  const [{ zoom, x, y }, setView] = useState(WHOLE);
  const isDoubleTap = useDoubleTap();

  const handlers = usePinch(
    ({ from, to, scale }) =>
      setView((former) => {
        const next = clamp(former.zoom * scale, 1, MAX_ZOOM);
        // What was under the fingers stays under them, and the content always covers the area.
        const follow = (axis: "x" | "y", extent = 0) =>
          clamp(to[axis] - ((from[axis] - former[axis]) * next) / former.zoom, extent * (1 - next), 0);
        return {
          zoom: next,
          x: follow("x", area.current?.clientWidth),
          y: follow("y", area.current?.clientHeight),
        };
      }),
    (event, tap) => {
      const double = tap && isDoubleTap(event);
      if (double) feedback.tick();
      setView((former) => (double || former.zoom <= BARELY_ZOOMED ? WHOLE : former));
    },
  );

  return (
    <div ref={area} className="m-zoom" style={{ touchAction: zoom > 1 ? "none" : "pan-y" }} {...handlers}>
      <div style={{ minHeight, transform: `translate(${x}px, ${y}px) scale(${zoom})` }}>{children}</div>
    </div>
  );
}
