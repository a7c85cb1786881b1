import { useEffect } from "react";
import { idleMomentsTold, runWhenIdle } from "@/core/idle";

const waiting = new Set<() => unknown>();
let shownOnce = false;
let shownNow = false;

function prepareWhenIdle() {
  return runWhenIdle([
    () => {
      for (const prepare of waiting) {
        waiting.delete(prepare);
        Promise.resolve()
          .then(prepare)
          .catch(() => {});
      }
    },
  ]);
}

/**
 * Runs `prepare` at the first idle moment after the wearer list has been shown with its wearers: what a wearer
 * opened from the list needs can be made ready while the list is read. Its failure is no error.
 */
export function whenWearerListShown(prepare: () => unknown): void {
  waiting.add(prepare);
  if (shownOnce && idleMomentsTold()) prepareWhenIdle();
}

/** Whether the wearer list is on screen with its wearers: what is made ready for it in steps stops once it is not. */
export const wearerListShown = (): boolean => shownNow;

/** Tells, from the session, whether the list is on screen with its wearers. */
export function useWearerListShown(shown: boolean): void {
  useEffect(() => {
    if (!shown) return;
    shownOnce = true;
    shownNow = true;
    const cancel = waiting.size > 0 && idleMomentsTold() ? prepareWhenIdle() : null;
    return () => {
      shownNow = false;
      cancel?.();
    };
  }, [shown]);
}
