import { useEffect } from "react";
import { idleMomentsTold } from "@/core/idle";

const waiting = new Set<() => unknown>();
let shownOnce = false;
let shownNow = false;

function prepareNow() {
  for (const prepare of waiting) {
    waiting.delete(prepare);
    Promise.resolve()
      .then(prepare)
      .catch(() => {});
  }
}

/**
 * Runs `prepare` once the wearer list has been shown with its wearers: what a wearer opened from the list needs
 * can be made ready while the list is read. A fitter may choose a wearer within a fifth of a second, about what
 * the code of their page takes to come: it is asked for at once rather than at the next idle moment, and what
 * `prepare` works out once it is there goes in idle steps of its own. Its failure is no error.
 */
export function whenWearerListShown(prepare: () => unknown): void {
  waiting.add(prepare);
  if (shownOnce && idleMomentsTold()) prepareNow();
}

/** Whether the wearer list is on screen with its wearers: what is made ready for it in steps stops once it is not. */
export const wearerListShown = (): boolean => shownNow;

/** Tells, from the session, whether the list is on screen with its wearers. */
export function useWearerListShown(shown: boolean): void {
  useEffect(() => {
    if (!shown) return;
    shownOnce = true;
    shownNow = true;
    if (idleMomentsTold()) prepareNow();
    return () => {
      shownNow = false;
    };
  }, [shown]);
}
