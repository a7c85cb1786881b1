// @vitest-environment jsdom
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { resumable } from "./ahead";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const idleOnce = () => vi.advanceTimersToNextTimerAsync();

test("a run resumed goes on from where the touch left it, and runs each step once", async () => {
  const done: number[] = [];
  const made = vi.fn(() => [
    () => done.push(1),
    () => {
      done.push(2);
      dispatchEvent(new Event("pointerdown"));
    },
    () => done.push(3),
  ]);
  const resume = resumable(made);
  resume();
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1, 2]);
  resume();
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  resume();
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1, 2, 3]);
  expect(made).toHaveBeenCalledOnce();
});
