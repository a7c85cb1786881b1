import { useCallback, useEffect, useState } from "react";
import { errorText } from "./invoke";
import { useLatest } from "./useLatest";

interface Loaded<T> {
  /** Undefined until the answer for the current key is there. It stays during a reload. */
  value: T | undefined;
  error: string | undefined;
  loading: boolean;
  reload: () => void;
}

/** Runs `load` whenever `key` changes, and drops an answer that comes too late. A null key loads nothing. */
export function useLoad<T>(key: string | null, load: () => Promise<T>): Loaded<T> {
  const [round, setRound] = useState(0);
  const [answer, setAnswer] = useState<{ key: string; round: number; value?: T; error?: string }>();
  const latestLoad = useLatest(load);

  useEffect(() => {
    if (key === null) return;
    let wanted = true;
    latestLoad.current().then(
      (value) => wanted && setAnswer({ key, round, value }),
      (error) => wanted && setAnswer({ key, round, error: errorText(error) }),
    );
    return () => {
      wanted = false;
    };
  }, [key, round, latestLoad]);

  const current = answer?.key === key ? answer : undefined;
  const reload = useCallback(() => setRound((count) => count + 1), []);
  return {
    value: current?.value,
    error: current?.error,
    loading: key !== null && current?.round !== round,
    reload,
  };
}
