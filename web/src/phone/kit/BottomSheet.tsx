import { type PointerEvent, type ReactNode, useRef } from "react";
import { useResize } from "@/ui/resize";

const DRAG_PX = 24;

interface BottomSheetProps {
  title: string;
  /** Stays in view, beside the title, when the sheet is closed. */
  peek: ReactNode;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onHeight: (height: number) => void;
  children: ReactNode;
}

/** A panel at the foot of a screen, opened by a tap or a drag on its head. */
export function BottomSheet({ title, peek, open, onOpenChange, onHeight, children }: BottomSheetProps) {
  const sheet = useResize(({ offsetHeight }) => onHeight(offsetHeight));
  const press = useRef({ y: 0, dragged: false });

  function start(event: PointerEvent) {
    event.currentTarget.setPointerCapture(event.pointerId);
    press.current = { y: event.clientY, dragged: false };
  }

  function release(event: PointerEvent) {
    const rise = press.current.y - event.clientY;
    press.current.dragged = Math.abs(rise) > DRAG_PX;
    if (press.current.dragged) onOpenChange(rise > 0);
  }

  function toggle() {
    // A mouse ends its drag with a click.
    if (!press.current.dragged) onOpenChange(!open);
    press.current.dragged = false;
  }

  return (
    <section ref={sheet} className="m-sheet" aria-label={title}>
      <div className="m-sheet__head">
        <button
          type="button"
          className="m-grip"
          aria-expanded={open}
          onPointerDown={start}
          onPointerUp={release}
          onClick={toggle}
        >
          {title}
        </button>
        {peek}
      </div>
      {open && <div className="m-sheet__body">{children}</div>}
    </section>
  );
}
