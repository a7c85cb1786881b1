// What the fitter types in the notes drawer, kept for each wearer while the program runs. The drawer of a
// wearer goes when another wearer is opened; a note half written, or the text of an edit whose note is gone,
// waits here for that wearer's drawer, and an answer that comes meanwhile still lands on that wearer. It is
// kept for the fitter who typed it: another fitter signed in on this workstation neither sees nor sends it.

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

const typed = new Map<string, Typed>();
let typist = "";
const onScreen = new Map<string, number>();
const listeners = new Set<() => void>();

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Where the typing of a wearer is kept: for the fitter signed in, else for the one signed in last. */
export function typingKey(signedIn: string | null, wearerId: string): string {
  if (signedIn) typist = signedIn.toLowerCase();
  return JSON.stringify([typist, wearerId]);
}

export function useTyped(key: string): Typed | undefined {
  return useSyncExternalStore(subscribe, () => typed.get(key));
}

export function changeTyped(key: string, change: (former: Typed | undefined) => Typed | undefined) {
  const former = typed.get(key);
  const next = change(former);
  if (next === former) return;
  if (next) typed.set(key, next);
  else typed.delete(key);
  for (const listener of listeners) listener();
}

/** Marks the wearer's drawer as mounted, open or not. */
export function useOnScreen(key: string) {
  useEffect(() => {
    onScreen.set(key, (onScreen.get(key) ?? 0) + 1);
    return () => {
      const left = (onScreen.get(key) ?? 1) - 1;
      if (left > 0) onScreen.set(key, left);
      else onScreen.delete(key);
    };
  }, [key]);
}

export const isOnScreen = (key: string): boolean => onScreen.has(key);
