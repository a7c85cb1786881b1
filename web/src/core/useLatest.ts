import { type RefObject, useLayoutEffect, useRef } from "react";

/** The value of the latest render, for a timer, a listener or the code after an `await`. */
export function useLatest<T>(value: T): Readonly<RefObject<T>> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
