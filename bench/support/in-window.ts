import { fileURLToPath } from "node:url";
import type { Locator, Page } from "@playwright/test";
import { build, type Rolldown } from "vite";

const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));

/** Bundles `bench/kernels/<name>`, which may import the pages' code, and runs its default export in the window. */
export async function runInWindow<T>(page: Page, name: string): Promise<T> {
  const [{ output }] = (await build({
    configFile: false,
    logLevel: "error",
    resolve: { alias: { "@": here("../../web/src") } },
    define: { "process.env.NODE_ENV": '"production"' },
    build: {
      write: false,
      target: "chrome102",
      lib: { entry: here(`../kernels/${name}`), name: "kernel", formats: ["iife"] },
    },
  })) as Rolldown.RolldownOutput[];
  return page.evaluate(`(() => { ${output[0].code}; return kernel(); })()`);
}

/**
 * Watches the page from now on: the time of the first key or button press, and that of the frame after the
 * latest change of the page. `untilIdle` also counts as changes what pictures draw and the end of each long
 * task.
 */
function watchChanges(page: Page, untilIdle: boolean) {
  return page.evaluateHandle((untilIdle) => {
    const times = { pressed: 0, settled: 0, mutated: 0, stop: () => {} };
    for (const type of ["keydown", "pointerdown"]) {
      addEventListener(
        type,
        (event) => {
          times.pressed ||= event.timeStamp;
        },
        { capture: true, once: true },
      );
    }
    const changed = () =>
      requestAnimationFrame(() =>
        setTimeout(() => {
          times.settled = Math.max(times.settled, performance.now());
        }),
      );
    const mutations = new MutationObserver(() => {
      times.mutated = performance.now();
      changed();
    });
    mutations.observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
    });
    times.stop = () => mutations.disconnect();
    if (!untilIdle) return times;

    const tasks = new PerformanceObserver((list) => {
      for (const task of list.getEntries())
        times.settled = Math.max(times.settled, task.startTime + task.duration);
    });
    tasks.observe({ type: "longtask" });
    const context = CanvasRenderingContext2D.prototype;
    const pictures = { putImageData: context.putImageData, drawImage: context.drawImage };
    for (const [name, draw] of Object.entries(pictures)) {
      const watched = function (this: CanvasRenderingContext2D, ...args: unknown[]) {
        times.mutated = performance.now();
        changed();
        return (draw as (...args: unknown[]) => unknown).apply(this, args);
      };
      Object.assign(context, { [name]: watched });
    }
    times.stop = () => {
      mutations.disconnect();
      tasks.disconnect();
      Object.assign(context, pictures);
    };
    return times;
  }, untilIdle);
}

/** Milliseconds from the first key or button press of `act` to the frame after the last change; `shown` proves the result. */
export async function inputToPaintMs(
  page: Page,
  act: () => Promise<unknown>,
  shown: Locator,
): Promise<number> {
  const watch = await watchChanges(page, false);
  await act();
  await page.waitForTimeout(300); // Looking for `shown` any earlier would slow down what is being measured.
  await shown.waitFor();
  return watch.evaluate((times) => {
    times.stop();
    return times.settled - times.pressed;
  });
}

/** The longest task of the page while `act` runs; 0 when none reached 50 ms, the least that the engine reports. */
export async function longestTaskMs(page: Page, act: () => Promise<unknown>): Promise<number> {
  const durations = await page.evaluateHandle(() => {
    const seen: number[] = [];
    new PerformanceObserver((tasks) => seen.push(...tasks.getEntries().map((task) => task.duration))).observe(
      { type: "longtask" },
    );
    return seen;
  });
  await act();
  return Math.max(0, ...(await durations.jsonValue()));
}

/**
 * Milliseconds from the first key or button press of `act` to the screen drawn and idle: the frame after the
 * last change of the page or of a picture, or the end of the last long task, whichever comes later, once
 * nothing has changed for `quietMs`. Dots that move for ever are drawn with paths, not pictures, and do not
 * count as changes. `shown` proves the result.
 *
 * The search for `shown` runs on the page's thread too, and on a slowed processor it can last longer than a
 * long task: it is made once the page has been still, after the figure is read. Should `shown` come only with
 * a later change, the screen was not finished then, and the page is watched again until it is still.
 */
export async function openingMs(
  page: Page,
  act: () => Promise<unknown>,
  shown: Locator,
  quietMs = 500,
): Promise<number> {
  const watch = await watchChanges(page, true);
  await act();
  for (;;) {
    await page.waitForFunction(
      ([times, quiet]) => times.settled > 0 && performance.now() - times.settled > quiet,
      [watch, quietMs] as const,
      { polling: 100, timeout: 20_000 },
    );
    const still = await watch.evaluate(({ pressed, settled, mutated }) => ({
      ms: settled - pressed,
      mutated,
    }));
    await shown.waitFor();
    const finished = await watch.evaluate((times, mutated) => times.mutated === mutated, still.mutated);
    if (finished) {
      await watch.evaluate((times) => times.stop());
      return still.ms;
    }
  }
}
