import { cloneElement, type MouseEvent, type ReactElement } from "react";
import { later } from "./later";
import type { PopoverProps } from "./PopoverPanel";

/**
 * A small panel beside its button. Escape, or a press anywhere else, closes it and does nothing more.
 * Its code is left out of the window's start: until it is there, the button stands alone as it does closed,
 * and a press on it opens the panel once the code has come.
 */
export const Popover = later(
  () => import("./PopoverPanel").then((panel) => panel.PopoverPanel),
  ({ trigger, onOpenChange }: PopoverProps) => {
    const { onClick } = trigger.props as { onClick?: (event: MouseEvent<HTMLButtonElement>) => void };
    return cloneElement(trigger as ReactElement<Record<string, unknown>>, {
      type: "button",
      "aria-haspopup": "dialog",
      "aria-expanded": false,
      "data-state": "closed",
      onClick(event: MouseEvent<HTMLButtonElement>) {
        onClick?.(event);
        if (!event.defaultPrevented) onOpenChange(true);
      },
    });
  },
);

/** Resolves once a popover can open at once. A failed fetch rejects, and is tried again at the next call. */
export const popoverReady = (): Promise<void> => Popover.ready();
