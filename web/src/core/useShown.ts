import { type RefObject, useEffect, useRef } from "react";

/**
 * Whether the component is still on screen. An answer that comes once it has gone, another file or wearer shown
 * by then, is told as being about the one it was asked for.
 */
export function useShown(): Readonly<RefObject<boolean>> {
  const shown = useRef(true);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);
  return shown;
}
