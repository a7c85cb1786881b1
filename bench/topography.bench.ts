import { expect, test } from "../tests/e2e/support/fixtures";
import type measure from "./kernels/topography";
import { report } from "./support/figures";
import { longestTaskMs, runInWindow } from "./support/in-window";

test("topography maps", async ({ app }) => {
  const times = await runInWindow<Awaited<ReturnType<typeof measure>>>(await app.start(), "topography.ts");
  report("topography: a 520-pixel map of 10,000 points", times.map, 16);
  report("topography: difference of two 10,000-point maps", times.difference, 30);
  report("topography: tangential difference and its ortho-K analysis", times.analysis, 100);
});

test("200 exams fill their thumbnails", async ({ app, sandbox }) => {
  const letter = (index: number) => String.fromCharCode(65 + index);
  const page = await app.start();
  await app.goTo("Topographies");
  for (let patient = 0; patient < 100; patient++) {
    const format = ["medmont", "tms_native", "pentacam", "atlas"][patient % 4];
    const lastName = `NOM${letter(Math.floor(patient / 10))}${letter(patient % 10)}`;
    for (const side of ["OD", "OG"] as const)
      await sandbox.writeExam(app.desktop, { format, side, lastName });
  }

  const longest = await longestTaskMs(page, async () => {
    await page.getByRole("button", { name: "Actualiser" }).click();
    await expect.poll(() => app.journal()).toContain("Aperçus des topographies : 200 lu(s)");
    for (let turn = 0; turn < 40; turn++) {
      await page.mouse.move(700, 500);
      await page.mouse.wheel(0, 250);
      await page.waitForTimeout(100);
    }
  });
  await expect(page.locator("canvas[role=img]")).toHaveCount(200);
  report("topography: longest task while 200 exams fill their thumbnails", longest, 50);
});
