import { type ComponentType, type ReactNode, useEffect, useState } from "react";
import { idleMomentsTold, runWhenIdle } from "@/core/idle";

// Long enough for the first screen to be drawn and its first answers to be shown.
const PREFETCH_AFTER_MS = 1000;

// Past this, code that waits for the first paint is fetched without it, as in a window started hidden.
const PAINT_AT_LATEST_MS = 1000;

let painted: Promise<void> | undefined;

/**
 * Resolves once the page has painted its first text or picture. The first drawing's effects, and the engine's
 * first frames, may come before that paint: code that they fetch for later waits for it, so as not to hold
 * the first screen back.
 */
export const firstScreenPainted = (): Promise<void> =>
  (painted ??= new Promise((resolve) => {
    const done = () => setTimeout(resolve);
    // An engine that tells no paint has drawn once the next frame has begun.
    if (
      typeof PerformanceObserver === "undefined" ||
      !PerformanceObserver.supportedEntryTypes.includes("paint")
    )
      return void requestAnimationFrame(done);
    const timer = setTimeout(done, PAINT_AT_LATEST_MS);
    const observer = new PerformanceObserver((paints) => {
      if (!paints.getEntriesByName("first-contentful-paint").length) return;
      observer.disconnect();
      clearTimeout(timer);
      done();
    });
    observer.observe({ type: "paint", buffered: true });
  }));

/** Code left out of the start, fetched once for every caller. */
export interface Fetched<T> {
  /** Resolves once the code is there. A failed fetch rejects, and is tried again at the next call. */
  ready(): Promise<T>;
  /** What the code gave, once `ready` has resolved. */
  readonly current: T | undefined;
}

export function fetchedOnce<T>(fetch: () => Promise<T>): Fetched<T> {
  let current: T | undefined;
  let loading: Promise<T> | undefined;
  return {
    ready: () =>
      (loading ??= fetch().then(
        (value) => {
          current = value;
          return value;
        },
        (error) => {
          loading = undefined;
          throw error;
        },
      )),
    get current() {
      return current;
    },
  };
}

/**
 * A component whose code is left out of the window's start, so that the first screen waits only for what it
 * shows. The code is fetched once the window has been idle for a moment after loading, or when the component
 * is first drawn, whichever comes first; until it is there, `placeholder` stands in its place, or nothing. A
 * fetch that fails while prefetching, as when the window closes, is no error.
 */
export function later<Props extends object>(
  load: () => Promise<ComponentType<Props>>,
  placeholder: (props: Props) => ReactNode = () => null,
): ComponentType<Props> & { ready(): Promise<void> } {
  // A load that failed is tried again at the next draw.
  const code = fetchedOnce(load);
  prefetch(() => code.ready().catch(() => {}));

  // The code's arrival sets a state rather than ending a suspended draw: React reveals what a suspended draw
  // held back no sooner than 300 ms after it began, which would be most of a first opening.
  function Later(props: Props) {
    const [, setArrived] = useState(false);
    const [failure, setFailure] = useState<{ error: unknown }>();
    useEffect(() => {
      if (!code.current)
        firstScreenPainted()
          .then(code.ready)
          .then(
            () => setArrived(true),
            (error) => setFailure({ error }),
          );
    }, []);
    if (failure) throw failure.error;
    const Loaded = code.current;
    return Loaded ? <Loaded {...props} /> : placeholder(props);
  }
  /** Resolves once the code is there: from then on the component draws at once. A failed fetch rejects. */
  Later.ready = () => code.ready().then(() => {});
  return Later;
}

function prefetch(fetch: () => unknown) {
  if (!idleMomentsTold()) return;
  const whenIdle = () => setTimeout(() => runWhenIdle([fetch]), PREFETCH_AFTER_MS);
  if (document.readyState === "complete") whenIdle();
  else addEventListener("load", whenIdle, { once: true });
}
