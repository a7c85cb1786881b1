import type { Page } from "@playwright/test";
import { test } from "../tests/e2e/support/fixtures";
import { report } from "./support/figures";
import { median } from "./support/timing";

/** For each event of this type that `act` causes, the time until the page has computed and drawn its answer. */
async function answerMs(page: Page, type: string, act: () => Promise<void>): Promise<number> {
  const times = await page.evaluateHandle((name) => {
    const seen: number[] = [];
    let start = 0;
    addEventListener(
      name,
      () => {
        start = performance.now();
      },
      { capture: true },
    );
    const { clearRect } = CanvasRenderingContext2D.prototype;
    CanvasRenderingContext2D.prototype.clearRect = function (...area) {
      // Every picture begins by clearing its canvas, and is finished within that task.
      queueMicrotask(() => {
        if (start > 0) seen.push(performance.now() - start);
        start = 0;
      });
      clearRect.apply(this, area);
    };
    return seen;
  }, type);
  await act();
  return median(await times.jsonValue());
}

const RUNS = 25;

test("the phone's studio and express calculation, on a slow processor", async ({ phone }) => {
  const page = await phone.startDemo();
  await phone.press(/VALCOURT/);
  await phone.press(/^OD VMXM/);
  await page.getByText(/cornée mesurée/).waitFor();
  const [x, y] = await phone.centreOf(page.getByRole("img", { name: "Image fluo simulée" }));
  await phone.devtools.send("Emulation.setCPUThrottlingRate", { rate: 4 });

  const frame = await answerMs(page, "pointermove", async () => {
    await phone.touch("touchStart", [x, y]);
    for (let run = 0; run < RUNS; run++)
      await phone.touch("touchMove", [x + 30 * Math.cos(run), y + 30 * Math.sin(run)]);
    await phone.touch("touchEnd");
  });
  report("phone, processor slowed 4 times: frame of a dragged lens", frame, 40);

  await phone.press("Calcul express");
  const step = await answerMs(page, "pointerdown", async () => {
    for (let run = 0; run < RUNS; run++) await phone.press("Kf plus");
  });
  report("phone, processor slowed 4 times: lens and picture after a step", step, 60);
});
