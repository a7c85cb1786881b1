import { useEffect } from "react";
import { useLatest } from "@/core/useLatest";

/** Where shortcuts are written with ⌘ and not with Ctrl. */
export const IS_APPLE = /Mac|iPhone|iPad/.test(navigator.platform);

/** Follows the keys wherever the focus is. With `capture`, before anything else sees them. */
export function useWindowKeys(handle: (event: KeyboardEvent) => void, { capture = false } = {}): void {
  const latest = useLatest(handle);
  useEffect(() => {
    const listener = (event: KeyboardEvent) => latest.current(event);
    window.addEventListener("keydown", listener, capture);
    return () => window.removeEventListener("keydown", listener, capture);
  }, [latest, capture]);
}
