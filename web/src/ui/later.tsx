import { type ComponentType, useEffect, useState } from "react";

// Long enough for the first screen to be drawn and its first answers to be shown.
const PREFETCH_AFTER_MS = 1000;

/**
 * A component whose code is left out of the window's start, so that the first screen waits only for what it
 * shows. The code is fetched once the window has been idle for a moment after loading, or when the component
 * is first drawn, whichever comes first; until it is there, nothing stands in its place. A fetch that fails
 * while prefetching, as when the window closes, is no error.
 */
export function later<Props extends object>(
  load: () => Promise<ComponentType<Props>>,
): ComponentType<Props> & { ready(): Promise<void> } {
  let Loaded: ComponentType<Props> | undefined;
  let loading: Promise<unknown> | undefined;
  // A load that failed is tried again at the next draw.
  const fetch = () =>
    (loading ??= load().then(
      (component) => {
        Loaded = component;
      },
      (error) => {
        loading = undefined;
        throw error;
      },
    ));
  prefetch(() => fetch().catch(() => {}));

  // The code's arrival sets a state rather than ending a suspended draw: React reveals what a suspended draw
  // held back no sooner than 300 ms after it began, which would be most of a first opening.
  function Later(props: Props) {
    const [, setArrived] = useState(false);
    const [failure, setFailure] = useState<{ error: unknown }>();
    useEffect(() => {
      if (!Loaded)
        fetch().then(
          () => setArrived(true),
          (error) => setFailure({ error }),
        );
    }, []);
    if (failure) throw failure.error;
    return Loaded ? <Loaded {...props} /> : null;
  }
  /** Resolves once the code is there: from then on the component draws at once. A failed fetch rejects. */
  Later.ready = () => fetch().then(() => {});
  return Later;
}

function prefetch(fetch: () => unknown) {
  if (typeof requestIdleCallback !== "function") return;
  const whenIdle = () => setTimeout(() => requestIdleCallback(fetch), PREFETCH_AFTER_MS);
  if (document.readyState === "complete") whenIdle();
  else addEventListener("load", whenIdle, { once: true });
}
