import { cloneElement, type MouseEvent, type ReactElement, useEffect, useState } from "react";
import type { PopoverPanel, PopoverProps } from "./PopoverPanel";

let Loaded: typeof PopoverPanel | undefined;
let loading: Promise<void> | undefined;

/** Resolves once a popover can open at once. A failed fetch rejects, and is tried again at the next call. */
export function popoverReady(): Promise<void> {
  loading ??= import("./PopoverPanel").then(
    (panel) => {
      Loaded = panel.PopoverPanel;
    },
    (error) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}

/**
 * A small panel beside its button. Escape, or a press anywhere else, closes it and does nothing more.
 * Its code is left out of the window's start: until it is there, the button stands alone as it does closed,
 * and a press on it opens the panel once the code has come.
 */
export function Popover(props: PopoverProps) {
  const [, setArrived] = useState(false);
  const [failure, setFailure] = useState<{ error: unknown }>();
  useEffect(() => {
    if (!Loaded)
      popoverReady().then(
        () => setArrived(true),
        (error) => setFailure({ error }),
      );
  }, []);
  if (failure) throw failure.error;
  if (Loaded) return <Loaded {...props} />;

  const { trigger, onOpenChange } = props;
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
}
