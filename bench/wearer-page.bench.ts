import { test } from "../tests/e2e/support/fixtures";
import { ORTHO_K_CHILD, signIn } from "../tests/e2e/support/practice";
import { consultationTitle, openWearer, signInAndOpen, timeLine } from "../tests/e2e/support/wearer";
import { report } from "./support/figures";
import { inputToPaintMs, longestTaskMs } from "./support/in-window";
import { median } from "./support/timing";

test("moving between consultations and editing a value", async ({ app }) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await timeLine(page)
    .getByRole("button", { name: /Dossier 1/ })
    .first()
    .click();
  const step = (name: string) => page.getByRole("button", { name: `Consultation ${name}` }).click();
  const shown = (label: string) => consultationTitle(page).filter({ hasText: label });

  const switches: number[] = [];
  for (let round = 0; round < 4; round++) {
    switches.push(await inputToPaintMs(page, () => step("suivante"), shown("Suivi Orvane 1")));
    switches.push(await inputToPaintMs(page, () => step("précédente"), shown("Dossier 1")));
  }
  report("switch to a consultation already read, maps drawn", median(switches.slice(2)), 100);

  const edits: number[] = [];
  for (const sphere of ["1,25", "1,50", "1,75", "2,25", "2,75", "3,25"]) {
    const cell = page.getByRole("button", { name: /^Sphère / }).first();
    await cell.click();
    await page.keyboard.type(`-${sphere}`);
    edits.push(
      await inputToPaintMs(page, () => page.keyboard.press("Enter"), cell.filter({ hasText: sphere })),
    );
  }
  report("value edit to redrawn card", median(edits.slice(1)), 50);
});

test("a wearer with 100 consultations", async ({ app }) => {
  await signIn(app);
  const { page } = app;
  const { id: wearerId, fileId: sourceFileId } = ORTHO_K_CHILD;
  const { eyes } = await app.call("get_file_details", { fileId: sourceFileId });
  for (let day = 1; day <= 100; day++) {
    const createdAt = new Date(Date.now() - day * 86_400_000).toISOString();
    const data = { eyes, sourceFileId };
    await app.call("create_local_file", {
      id: `local_${day}`,
      wearerId,
      sourceFileId,
      kind: "calcul",
      createdAt,
      data,
    });
  }
  await openWearer(page, ORTHO_K_CHILD);
  await page.waitForTimeout(1500);
  await app.screenshot("wearer-100");
  await timeLine(page).hover();
  const longest = await longestTaskMs(page, async () => {
    for (let turn = 0; turn < 60; turn++) await page.mouse.wheel(0, -360);
    await page.mouse.move(700, 600);
    for (let turn = 0; turn < 20; turn++) await page.mouse.wheel(0, turn < 10 ? 120 : -120);
  });
  report("longest task while scrolling 100 consultations", longest, 50);
});
