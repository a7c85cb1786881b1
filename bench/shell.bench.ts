import { readFileSync } from "node:fs";
import type { AppWindow } from "../tests/e2e/support/app-window";
import { test } from "../tests/e2e/support/fixtures";
import { signIn } from "../tests/e2e/support/practice";
import { report, reportAgainstFloor } from "./support/figures";
import { inputToPaintMs, runInWindow } from "./support/in-window";
import { median } from "./support/timing";

/** From the launch to the painting of the screen's largest element. */
async function launchMs(app: AppWindow, page: string, shownText: string): Promise<number> {
  app.env.VELTRA_WINDOW_SETUP = JSON.stringify({ services: app.services, page });
  const launchedAt = Date.now();
  const window = await app.start();
  await window.getByText(shownText).waitFor();
  await window.waitForTimeout(300);
  const paintedAt = await window.evaluate(
    () =>
      new Promise<number>((resolve) => {
        const observer = new PerformanceObserver((paints) =>
          resolve(performance.timeOrigin + Math.max(...paints.getEntries().map((paint) => paint.startTime))),
        );
        observer.observe({ type: "largest-contentful-paint", buffered: true });
      }),
  );
  await app.process.kill();
  return paintedAt - launchedAt;
}

/** The processor time of a process and of its descendants, in hundredths of a second. */
function processorTicks(pid: number): number {
  const [userTicks, systemTicks] = readFileSync(`/proc/${pid}/stat`, "utf8")
    .split(") ")[1]
    .split(" ")
    .slice(11)
    .map(Number);
  const children = readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").split(" ").filter(Boolean);
  return children.reduce((sum, child) => sum + processorTicks(Number(child)), userTicks + systemTicks);
}

test("launch", async ({ app }) => {
  const [real, empty]: number[][] = [[], []];
  for (let run = 0; run < 7; run++) {
    real.push(await launchMs(app, "index.html", "Se souvenir de moi"));
    empty.push(await launchMs(app, "empty.html", "Page vide"));
  }
  reportAgainstFloor(
    "shell: launch to the sign-in screen, against an empty page",
    median(real),
    median(empty),
    1.5,
  );
});

test("round trip, idleness and typing", async ({ app, sandbox }) => {
  await sandbox.addWearers(20_000);
  await signIn(app);
  const { page } = app;
  await page.getByText("50 premiers porteurs affichés").waitFor();
  report("shell: round trip of a trivial command", await runInWindow<number>(page, "round-trip.ts"), 1);

  const idleSeconds = 10;
  await page.waitForTimeout(20_000); // The engine collects the garbage of its start in the first seconds.
  const before = processorTicks(Number(app.process.process.pid));
  await page.waitForTimeout(idleSeconds * 1000);
  report(
    "shell: processor use while idle",
    (processorTicks(Number(app.process.process.pid)) - before) / idleSeconds,
    1,
    "%",
  );

  await page.keyboard.press("Control+k");
  const times: number[] = [];
  for (const key of "martin")
    times.push(await inputToPaintMs(page, () => page.keyboard.press(key), page.locator(".last").first()));
  report("wearers: a keystroke to the redrawn list, among 20,000", median(times), 50);
});
