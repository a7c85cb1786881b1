// @vitest-environment jsdom
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { prepareWhileIdle, resumable } from "./ahead";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** Lets the page's thread be idle for a while: the runner goes on by a step or more. */
const idleOnce = () => vi.advanceTimersToNextTimerAsync();

test("steps run in order, one each time the page is idle, a promise awaited before the next", async () => {
  const done: string[] = [];
  let finishLoading = () => {};
  prepareWhileIdle([
    () => done.push("file"),
    () =>
      new Promise<void>((resolve) => {
        finishLoading = () => {
          done.push("pictures");
          resolve();
        };
      }),
    () => done.push("paint"),
  ]);
  expect(done).toEqual([]);
  await idleOnce();
  expect(done).toEqual(["file"]);
  await idleOnce();
  await idleOnce();
  expect(done).toEqual(["file"]);
  finishLoading();
  await idleOnce();
  expect(done).toEqual(["file", "pictures", "paint"]);
});

test.each([
  ["a touch", () => dispatchEvent(new Event("pointerdown"))],
  ["a key", () => dispatchEvent(new Event("keydown"))],
  ["the screen that asked", (stop: () => void) => stop()],
])("%s stops what is left", async (_, interrupt) => {
  const done: number[] = [];
  const stop: () => void = prepareWhileIdle([
    () => done.push(1),
    () => {
      done.push(2);
      interrupt(stop);
    },
    () => done.push(3),
  ]);
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1, 2]);
});

test("a step that fails ends the run", async () => {
  const done: number[] = [];
  prepareWhileIdle([
    () => done.push(1),
    () => {
      throw new Error("no canvas");
    },
    () => done.push(3),
  ]);
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1]);
});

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
