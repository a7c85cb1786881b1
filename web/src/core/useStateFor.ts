import { useCallback, useState } from "react";

/**
 * A state that belongs to `key`, as a dialog opened on one file belongs to that file: once the key changes it is
 * null, and stays null when the key comes back. The setter sets it for the key of the render it comes from.
 */
export function useStateFor<T>(key: string): [T | null, (value: T | null) => void] {
  const [held, setHeld] = useState<{ key: string; value: T } | null>(null);
  if (held !== null && held.key !== key) setHeld(null);
  const set = useCallback((value: T | null) => setHeld(value === null ? null : { key, value }), [key]);
  return [held?.key === key ? held.value : null, set];
}
