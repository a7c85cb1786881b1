import { type KeyboardEvent, type PointerEvent, useState } from "react";
import { CENTRED, limitOffset, type Offset, type TltMap } from "@/domain/fluorescein";
import type { Position } from "@/domain/topography";
import type { Frame } from "./paint-scene";

const KEY_STEP = 0.1;
const ARROWS: Partial<Record<string, Position>> = {
  ArrowLeft: { x: -KEY_STEP, y: 0 },
  ArrowRight: { x: KEY_STEP, y: 0 },
  ArrowUp: { x: 0, y: KEY_STEP },
  ArrowDown: { x: 0, y: -KEY_STEP },
};

/** The point of the eye under the pointer, in mm from the corneal centre. */
export function eyePointOf(event: PointerEvent, { size, scale }: Frame): Position {
  const box = event.currentTarget.getBoundingClientRect();
  return {
    x: (((event.clientX - box.left) / box.width - 0.5) * size) / scale,
    y: ((0.5 - (event.clientY - box.top) / box.height) * size) / scale,
  };
}

/**
 * Handlers for a `FluoCanvas` whose lens can be dragged, moved by the arrow keys and recentred by a
 * double press. Without `onMove` the lens is held where it is.
 */
export function useLensDrag(frame: Frame, { offset, rMax }: TltMap, onMove?: (offset: Offset) => void) {
  /** The point of the lens that is held, from its centre. */
  const [grip, setGrip] = useState<Position | null>(null);
  const moveTo = (dx: number, dy: number) => onMove?.(limitOffset({ dx, dy }));
  const release = () => setGrip(null);

  const handlers = {
    onPointerDown(event: PointerEvent) {
      const { x, y } = eyePointOf(event, frame);
      const held = { x: x - offset.dx, y: y - offset.dy };
      if (!onMove || event.button !== 0 || Math.hypot(held.x, held.y) > rMax) return;
      event.currentTarget.setPointerCapture(event.pointerId);
      setGrip(held);
    },
    onPointerMove(event: PointerEvent) {
      if (!grip) return;
      const { x, y } = eyePointOf(event, frame);
      moveTo(x - grip.x, y - grip.y);
    },
    onPointerUp: release,
    onPointerCancel: release,
    onDoubleClick: () => onMove?.(CENTRED),
    onKeyDown(event: KeyboardEvent) {
      const step = ARROWS[event.key];
      if (!step) return;
      event.preventDefault();
      moveTo(offset.dx + step.x, offset.dy + step.y);
    },
  };
  return { dragging: grip !== null, handlers };
}
