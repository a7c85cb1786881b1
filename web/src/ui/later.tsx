import { type ComponentType, type ReactNode, useEffect, useState } from "react";

// Long enough for the first screen to be drawn and its first answers to be shown.
const PREFETCH_AFTER_MS = 1000;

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
        code.ready().then(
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
  if (typeof requestIdleCallback !== "function") return;
  const whenIdle = () => setTimeout(() => requestIdleCallback(fetch), PREFETCH_AFTER_MS);
  if (document.readyState === "complete") whenIdle();
  else addEventListener("load", whenIdle, { once: true });
}
