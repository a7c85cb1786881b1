import { act, renderHook } from "@testing-library/react";
import { expect, test } from "vitest";
import { useTrackedStore } from "./tracked-store";

test("a component is drawn again for the members it reads, and its handlers see the others up to date", () => {
  let value = { shown: 1, other: 1 };
  const listeners = new Set<() => void>();
  const store = {
    current: () => value,
    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
  const set = (changes: Partial<typeof value>) =>
    act(() => {
      value = { ...value, ...changes };
      for (const listener of listeners) listener();
    });
  const drawn: number[] = [];
  const { result } = renderHook(() => {
    const tracked = useTrackedStore(store);
    drawn.push(tracked.shown);
    return tracked;
  });

  set({ other: 2 });
  expect(drawn).toEqual([1]);
  const former = result.current;
  expect(former.other).toBe(2);

  set({ shown: 2 });
  expect(drawn).toEqual([1, 2]);
  expect(former.shown).toBe(1);
});
