import { useLayoutEffect, useMemo, useReducer, useState } from "react";

/** `current` answers the same object until something changes, and a listener is called after each change. */
export interface Store<T> {
  current(): T;
  subscribe(listener: () => void): () => void;
}

/**
 * The store's value, for a component that is drawn again only when a member that it has read changes.
 * Its handlers see the value of its latest drawing, as if it had been drawn at every change.
 */
export function useTrackedStore<T extends object>(store: Store<T>): T {
  // Plain state rather than an external store, so that React draws the successive steps of an operation once.
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const [read] = useState(() => new Set<keyof T>());
  const drawn = store.current();

  const view = useMemo(() => {
    const view = { value: drawn, tracked: drawn };
    view.tracked = new Proxy(drawn, {
      get(_, key) {
        read.add(key as keyof T);
        return view.value[key as keyof T];
      },
    });
    return view;
  }, [drawn, read]);

  useLayoutEffect(() => {
    function follow() {
      const next = store.current();
      if ([...read].every((key) => Object.is(next[key], view.value[key]))) view.value = next;
      else redraw();
    }
    follow();
    return store.subscribe(follow);
  }, [store, view, read]);
  return view.tracked;
}
