import { type RefObject, useLayoutEffect, useRef, useState } from "react";
import { useLatest } from "@/core/useLatest";

/** Calls `onResize` with the element that takes the ref: before its first paint, then at each new size. */
export function useResize<T extends HTMLElement>(onResize: (element: T) => void): RefObject<T | null> {
  const ref = useRef<T>(null);
  const latest = useLatest(onResize);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const observer = new ResizeObserver(() => latest.current(element));
    observer.observe(element);
    latest.current(element);
    return () => observer.disconnect();
  }, [latest]);
  return ref;
}

/** The width of the element that takes the ref, known before the first paint. Null until it is mounted. */
export function useElementWidth<T extends HTMLElement>(): [RefObject<T | null>, number | null] {
  const [width, setWidth] = useState<number | null>(null);
  return [useResize<T>(({ clientWidth }) => setWidth(clientWidth)), width];
}
