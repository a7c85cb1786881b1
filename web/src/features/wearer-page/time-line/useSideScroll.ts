import { useEffect, useRef, useState } from "react";

const TOLERANCE = 2;
const MARGIN = 8;
const LINE_HEIGHT = 16;

const hiddenEnds = ({ scrollLeft, scrollWidth, clientWidth }: HTMLElement) => ({
  before: scrollLeft > TOLERANCE,
  after: scrollLeft + clientWidth < scrollWidth - TOLERANCE,
});

function showOpenColumn(strip: HTMLElement) {
  const open = strip.querySelector<HTMLElement>("[data-open='true']");
  const left = open
    ? Math.min(
        open.offsetLeft - MARGIN,
        Math.max(strip.scrollLeft, open.offsetLeft + open.offsetWidth + MARGIN - strip.clientWidth),
      )
    : strip.scrollWidth;
  strip.scrollTo({ left, behavior: "smooth" });
}

/**
 * A strip that the wheel moves sideways until it reaches an end, and that knows which of its ends are hidden.
 * Each change of `contentKey` brings its open column into view, or its last one.
 */
export function useSideScroll(contentKey: string) {
  const strip = useRef<HTMLOListElement>(null);
  const [before, setBefore] = useState(false);
  const [after, setAfter] = useState(false);

  useEffect(() => {
    const element = strip.current;
    if (!element) return;
    const measure = () => {
      const ends = hiddenEnds(element);
      setBefore(ends.before);
      setAfter(ends.after);
    };
    const turn = (event: WheelEvent) => {
      const { deltaX, deltaY, deltaMode } = event;
      if (Math.abs(deltaY) <= Math.abs(deltaX) || !hiddenEnds(element)[deltaY < 0 ? "before" : "after"])
        return;
      event.preventDefault();
      element.scrollLeft += deltaMode === WheelEvent.DOM_DELTA_LINE ? deltaY * LINE_HEIGHT : deltaY;
    };

    const listening = new AbortController();
    element.addEventListener("scroll", measure, { signal: listening.signal, passive: true });
    element.addEventListener("wheel", turn, { signal: listening.signal, passive: false });
    const observer = new ResizeObserver(() => {
      showOpenColumn(element);
      measure();
    });
    observer.observe(element);
    return () => {
      listening.abort();
      observer.disconnect();
    };
  }, [contentKey]);

  return { strip, hidden: { before, after } };
}
