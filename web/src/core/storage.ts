import { useCallback, useSyncExternalStore } from "react";

// A preference that the storage refuses still holds for the rest of the run.
const refused = new Map<string, string | null>();
const listeners = new Set<() => void>();

export function readStored(key: string): string | null {
  if (refused.has(key)) return refused.get(key) ?? null;
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Null removes the key. */
export function writeStored(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
    refused.delete(key);
  } catch {
    refused.set(key, value);
  }
  for (const listener of listeners) listener();
}

/** The stored document, still to be checked. Null when there is none or it is damaged. */
export function readStoredJson(key: string): unknown {
  try {
    return JSON.parse(readStored(key) ?? "null");
  } catch {
    return null;
  }
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

/** A stored text, the same for every component that reads it. */
export function useStored(key: string): [string | null, (value: string | null) => void] {
  // The screen drawn when the page is built is drawn as with nothing stored.
  const value = useSyncExternalStore(
    subscribe,
    () => readStored(key),
    () => null,
  );
  return [value, useCallback((next) => writeStored(key, next), [key])];
}

/** A stored choice. Anything else than one of `choices` reads as the first. */
export function useStoredChoice<T extends string>(
  key: string,
  choices: readonly T[],
): [T, (choice: T) => void] {
  const [value, store] = useStored(key);
  return [choices.find((choice) => choice === value) ?? choices[0], store];
}
