import { type PointerEvent, useEffect, useRef, useState } from "react";
import { CENTRED, limitOffset, type Offset } from "@/domain/fluorescein";
import type { Position } from "@/domain/topography";
import { eyePointOf, type Frame } from "@/views/fluorescein";
import { distance, TAP_SLOP, useDoubleTap } from "../kit/gestures";
import { feedback } from "../shell/feedback";
import type { Fit } from "./useFit";

const LONG_PRESS_MS = 320;

interface Press {
  role: "pending" | "probe" | "drag" | "none";
  /** On the eye, in mm. */
  start: Position;
  startOffset: Offset;
}

/** A finger on the simulation: it drags the lens, or probes the tear layer when held still; two taps recentre. */
export function useLensTouch(
  frame: Frame,
  { map, moveTo, setDragging }: Pick<Fit, "map" | "moveTo" | "setDragging">,
) {
  const [probe, setProbe] = useState<Position | null>(null);
  const press = useRef<Press | null>(null);
  const timer = useRef<number>(undefined);
  const isDoubleTap = useDoubleTap();
  useEffect(() => () => clearTimeout(timer.current), []);

  function startMoving(held: Press) {
    clearTimeout(timer.current);
    const onLens = distance(held.start, { x: held.startOffset.dx, y: held.startOffset.dy }) <= map.rMax;
    held.role = onLens ? "drag" : "none";
    setDragging(onLens);
    if (onLens) feedback.tick();
  }

  function release(event: PointerEvent) {
    if (!event.isPrimary) return;
    clearTimeout(timer.current);
    if (press.current?.role === "pending" && isDoubleTap(event)) moveTo(CENTRED);
    press.current = null;
    setProbe(null);
    setDragging(false);
  }

  const handlers = {
    onPointerDown(event: PointerEvent) {
      if (!event.isPrimary) return;
      event.currentTarget.setPointerCapture(event.pointerId);
      const held: Press = { role: "pending", start: eyePointOf(event, frame), startOffset: map.offset };
      press.current = held;
      timer.current = window.setTimeout(() => {
        held.role = "probe";
        feedback.impact();
        setProbe(held.start);
      }, LONG_PRESS_MS);
    },
    onPointerMove(event: PointerEvent) {
      const held = press.current;
      if (!held || !event.isPrimary) return;
      const point = eyePointOf(event, frame);
      const { start, startOffset } = held;
      if (held.role === "pending" && distance(point, start) * frame.scale > TAP_SLOP) startMoving(held);
      if (held.role === "probe") setProbe(point);
      if (held.role === "drag")
        moveTo(
          limitOffset({ dx: startOffset.dx + point.x - start.x, dy: startOffset.dy + point.y - start.y }),
        );
    },
    onPointerUp: release,
    onPointerCancel: release,
  };
  return { probe, handlers };
}
