import { type ComponentType, Suspense, use } from "react";

// Long enough for the first screen to be drawn and its first answers to be shown.
const PREFETCH_AFTER_MS = 1000;

/**
 * A component whose code is left out of the window's start, so that the first screen waits only for what it
 * shows. The code is fetched once the window has been idle for a moment after loading, or when the component
 * is first drawn, whichever comes first; until it is there, nothing stands in its place.
 */
export function later<Props extends object>(load: () => Promise<ComponentType<Props>>): ComponentType<Props> {
  let Loaded: ComponentType<Props> | undefined;
  let loading: Promise<unknown> | undefined;
  const fetch = () =>
    (loading ??= load().then((component) => {
      Loaded = component;
    }));
  prefetch(fetch);

  function Drawn(props: Props) {
    if (!Loaded) use(fetch());
    return Loaded ? <Loaded {...props} /> : null;
  }
  return function Later(props: Props) {
    return (
      <Suspense fallback={null}>
        <Drawn {...props} />
      </Suspense>
    );
  };
}

function prefetch(fetch: () => unknown) {
  if (typeof requestIdleCallback !== "function") return;
  const whenIdle = () => setTimeout(() => requestIdleCallback(() => void fetch()), PREFETCH_AFTER_MS);
  if (document.readyState === "complete") whenIdle();
  else addEventListener("load", whenIdle, { once: true });
}
