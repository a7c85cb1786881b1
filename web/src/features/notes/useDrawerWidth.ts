import { type KeyboardEvent, type PointerEvent, useState } from "react";
import { useStored } from "@/core/storage";
import { clamp } from "@/domain/numbers";

const USUAL_WIDTH = 400;
const NARROWEST = 320;
/** How much of the page stays in sight beside the widest drawer. */
const MARGIN = 120;
const KEY_STEPS: Record<string, number | undefined> = { ArrowLeft: 20, ArrowRight: -20 };

const widest = () => Math.max(NARROWEST, window.innerWidth - MARGIN);
const bounded = (width: number) => Math.round(clamp(width, NARROWEST, widest()));

/** The drawer's remembered width, and the props of the handle on its left edge that changes it. */
export function useDrawerWidth() {
  const [stored, store] = useStored("notesDrawerWidth");
  const [drag, setDrag] = useState<{ fromX: number; x: number } | null>(null);
  const atRest = Number(stored) > 0 ? bounded(Number(stored)) : USUAL_WIDTH;
  const width = drag ? bounded(atRest + drag.fromX - drag.x) : atRest;

  const handle = {
    "aria-valuenow": width,
    "aria-valuemin": NARROWEST,
    "aria-valuemax": widest(),
    onPointerDown(event: PointerEvent) {
      event.preventDefault();
      event.currentTarget.setPointerCapture(event.pointerId);
      setDrag({ fromX: event.clientX, x: event.clientX });
    },
    onPointerMove: ({ clientX }: PointerEvent) => setDrag((held) => held && { ...held, x: clientX }),
    onPointerUp({ clientX }: PointerEvent) {
      if (drag) store(String(bounded(atRest + drag.fromX - clientX)));
      setDrag(null);
    },
    onPointerCancel: () => setDrag(null),
    onDoubleClick: () => store(String(USUAL_WIDTH)),
    onKeyDown({ key }: KeyboardEvent) {
      const step = KEY_STEPS[key];
      if (step) store(String(bounded(width + step)));
    },
  };
  return { width, handle };
}
