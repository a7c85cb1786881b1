// @vitest-environment jsdom
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { runWhenIdle } from "./idle";

/** Whether what a run waits on is still on screen. */
let shown = true;

beforeEach(() => {
  vi.useFakeTimers();
  shown = true;
});
afterEach(() => vi.useRealTimers());

/** Lets the page's thread be idle for a while: the runner goes on by a step or more. */
const idleOnce = () => vi.advanceTimersToNextTimerAsync();

test("steps run in order, one each time the page is idle, a promise awaited before the next", async () => {
  const done: string[] = [];
  let finishLoading = () => {};
  runWhenIdle([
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
  ["the end of what it waited on", () => (shown = false)],
])("%s stops what is left", async (_, interrupt) => {
  const done: number[] = [];
  const stop: () => void = runWhenIdle(
    [
      () => done.push(1),
      () => {
        done.push(2);
        interrupt(stop);
      },
      () => done.push(3),
    ],
    { untilInput: true, while: () => shown },
  );
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1, 2]);
});

test("a step that fails ends the run", async () => {
  const done: number[] = [];
  runWhenIdle([
    () => done.push(1),
    () => {
      throw new Error("no canvas");
    },
    () => done.push(3),
  ]);
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1]);
});

test("without `untilInput` a touch stops nothing", async () => {
  const done: number[] = [];
  runWhenIdle([() => done.push(1), () => dispatchEvent(new Event("pointerdown")), () => done.push(3)]);
  for (let idle = 0; idle < 4; idle++) await idleOnce();
  expect(done).toEqual([1, 3]);
});
