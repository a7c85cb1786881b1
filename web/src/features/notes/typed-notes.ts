// What the fitter types in the notes drawer, kept for each wearer while the program runs. The drawer of a
// wearer goes when another wearer is opened; a note half written, or the text of an edit whose note is gone,
// waits here for that wearer's drawer, and an answer that comes meanwhile still lands on that wearer.

import { useEffect, useSyncExternalStore } from "react";

export interface Typing {
  draft: string;
  isPrivate: boolean;
  editing: { id: number; text: string } | null;
  /** The note being written was begun while another file was shown. */
  moved: boolean;
}

export interface Typed extends Typing {
  /** The file and the role that the typing stands for. */
  scope: string;
  fileId: string | null;
  /** A change of a note is on its way. */
  busy: boolean;
}

const byWearer = new Map<string, Typed>();
const onScreen = new Map<string, number>();
const listeners = new Set<() => void>();

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useTyped(wearerId: string): Typed | undefined {
  return useSyncExternalStore(subscribe, () => byWearer.get(wearerId));
}

export function changeTyped(wearerId: string, change: (former: Typed | undefined) => Typed | undefined) {
  const former = byWearer.get(wearerId);
  const next = change(former);
  if (next === former) return;
  if (next) byWearer.set(wearerId, next);
  else byWearer.delete(wearerId);
  for (const listener of listeners) listener();
}

/** Marks the wearer's drawer as mounted, open or not. */
export function useOnScreen(wearerId: string) {
  useEffect(() => {
    onScreen.set(wearerId, (onScreen.get(wearerId) ?? 0) + 1);
    return () => {
      const left = (onScreen.get(wearerId) ?? 1) - 1;
      if (left > 0) onScreen.set(wearerId, left);
      else onScreen.delete(wearerId);
    };
  }, [wearerId]);
}

export const isOnScreen = (wearerId: string): boolean => onScreen.has(wearerId);
