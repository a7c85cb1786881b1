import { useCallback, useState } from "react";

/** The width of the element that is given the ref, as it changes. */
export function useWidth(initial: number) {
  const [width, setWidth] = useState(initial);
  const ref = useCallback((element: HTMLElement | null) => {
    const observer = new ResizeObserver(([{ contentRect }]) => setWidth(contentRect.width));
    if (element) observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width] as const;
}
