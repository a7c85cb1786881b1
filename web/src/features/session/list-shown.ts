import { useEffect } from "react";

const waiting = new Set<() => unknown>();
let shownOnce = false;
let shownNow = false;

function prepareWhenIdle() {
  const idle = requestIdleCallback(() => {
    for (const prepare of waiting) {
      waiting.delete(prepare);
      Promise.resolve()
        .then(prepare)
        .catch(() => {});
    }
  });
  return () => cancelIdleCallback(idle);
}

/**
 * Runs `prepare` at the first idle moment after the wearer list has been shown with its wearers: what a wearer
 * opened from the list needs can be made ready while the list is read. Its failure is no error.
 */
export function whenWearerListShown(prepare: () => unknown): void {
  waiting.add(prepare);
  if (shownOnce && typeof requestIdleCallback === "function") prepareWhenIdle();
}

/** Whether the wearer list is on screen with its wearers: what is made ready for it in steps stops once it is not. */
export const wearerListShown = (): boolean => shownNow;

/** Tells, from the session, whether the list is on screen with its wearers. */
export function useWearerListShown(shown: boolean): void {
  useEffect(() => {
    if (!shown) return;
    shownOnce = true;
    shownNow = true;
    const cancel = waiting.size > 0 && typeof requestIdleCallback === "function" ? prepareWhenIdle() : null;
    return () => {
      shownNow = false;
      cancel?.();
    };
  }, [shown]);
}
