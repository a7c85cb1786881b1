import { useEffect, useRef } from "react";
import { useBeforeClose } from "./closing";
import { useLatest } from "./useLatest";

/**
 * Runs the latest `save` once `delayMs` have passed since the last `schedule`; at once on `flush`, on
 * unmounting and when the window closes. A save that failed is tried again at the next of these.
 */
export function useDelayedSave(
  delayMs: number,
  save: () => Promise<unknown>,
  onFailure: (error: unknown) => void,
) {
  const latest = useLatest({ save, onFailure });
  const unsaved = useRef(false);
  const timer = useRef<number>(undefined);
  const underWay = useRef<Promise<unknown>>(undefined);

  async function flush() {
    clearTimeout(timer.current);
    if (unsaved.current) {
      unsaved.current = false;
      underWay.current = latest.current.save().catch((error) => {
        unsaved.current = true;
        latest.current.onFailure(error);
      });
    }
    await underWay.current;
  }

  function schedule() {
    unsaved.current = true;
    clearTimeout(timer.current);
    timer.current = window.setTimeout(flush, delayMs);
  }

  const latestFlush = useLatest(flush);
  useEffect(() => () => void latestFlush.current(), [latestFlush]);
  useBeforeClose(flush);
  return { schedule, flush };
}
