import { type PointerEvent, useRef, type WheelEvent } from "react";
import type { Position } from "@/domain/topography";

/** A finger that strays no farther than this, in pixels, has not moved. */
export const TAP_SLOP = 6;
const DOUBLE_TAP_MS = 280;

/** Where the pointer is, in pixels from the top left corner of the element that listens. */
export function placeOf(event: PointerEvent): Position {
  const box = event.currentTarget.getBoundingClientRect();
  return { x: event.clientX - box.left, y: event.clientY - box.top };
}

export const distance = (a: Position, b: Position): number => Math.hypot(a.x - b.x, a.y - b.y);

/** Gives a function to call at each tap, which answers true for the second of two quick ones. */
export function useDoubleTap(): (event: PointerEvent) => boolean {
  const lastTap = useRef(Number.NEGATIVE_INFINITY);
  return ({ timeStamp }) => {
    const double = timeStamp - lastTap.current < DOUBLE_TAP_MS;
    lastTap.current = double ? Number.NEGATIVE_INFINITY : timeStamp;
    return double;
  };
}

/** One small movement of the fingers. With a single finger the scale is 1 and the turn 0. */
export interface PinchStep {
  /** The point between the fingers, before and after. */
  from: Position;
  to: Position;
  scale: number;
  /** In radians, clockwise. */
  turn: number;
}

function poseOf(fingers: Map<number, Position>) {
  const [a, b = a] = fingers.values();
  const middle = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  return { middle, spread: Math.max(1, distance(a, b)), angle: Math.atan2(b.y - a.y, b.x - a.x) };
}

const WHEEL = { zoomPerPixel: 0.0005, radiansPerPixel: 0.0003 };

/** What stands for two fingers where there is only a mouse: its wheel zooms, or turns while Shift is held. */
export function wheelStep({ deltaX, deltaY, shiftKey }: WheelEvent): PinchStep {
  const still = { from: { x: 0, y: 0 }, to: { x: 0, y: 0 }, scale: 1, turn: 0 };
  return shiftKey
    ? { ...still, turn: (deltaX + deltaY) * WHEEL.radiansPerPixel }
    : { ...still, scale: Math.exp(-deltaY * WHEEL.zoomPerPixel) };
}

/** Handlers that follow one or two fingers. `onEnd` comes when the last is lifted, and says whether it was a tap. */
export function usePinch(
  onStep: (step: PinchStep) => void,
  onEnd?: (event: PointerEvent, tap: boolean) => void,
) {
  const fingers = useRef(new Map<number, Position>()).current;
  const travelled = useRef(0);

  function lift(event: PointerEvent) {
    if (!fingers.delete(event.pointerId) || fingers.size > 0) return;
    onEnd?.(event, event.type === "pointerup" && travelled.current <= TAP_SLOP);
  }

  return {
    onPointerDown(event: PointerEvent) {
      travelled.current = fingers.size === 0 ? 0 : Number.POSITIVE_INFINITY;
      fingers.set(event.pointerId, placeOf(event));
    },
    onPointerMove(event: PointerEvent) {
      if (!fingers.has(event.pointerId)) return;
      const before = poseOf(fingers);
      fingers.set(event.pointerId, placeOf(event));
      const after = poseOf(fingers);
      travelled.current += distance(before.middle, after.middle);
      onStep({
        from: before.middle,
        to: after.middle,
        scale: after.spread / before.spread,
        turn: after.angle - before.angle,
      });
    },
    onPointerUp: lift,
    onPointerCancel: lift,
    onPointerLeave: lift,
  };
}
