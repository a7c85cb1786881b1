import { readFileSync, truncateSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "../tests/e2e/support/fixtures";
import { albumOf, writePhoto } from "../tests/e2e/support/photos";
import { signIn, UNFITTED_WEARER } from "../tests/e2e/support/practice";
import { openWearer, signInAndOpen } from "../tests/e2e/support/wearer";
import { report } from "./support/figures";
import { inputToPaintMs, longestTaskMs } from "./support/in-window";

test("an album of 60 photos", async ({ app }) => {
  await signIn(app);
  const { page } = app;
  const sourcePath = await writePhoto(app, "photo.jpg", 2560, 1920);
  for (let count = 0; count < 60; count++) {
    await app.call("add_attachment", { fileId: UNFITTED_WEARER.fileId, side: "OD", sourcePath, label: "" });
  }

  // Brings the panel into view as soon as it is there, and waits for its first row to be drawn.
  const firstRow = page.evaluate(async () => {
    const frame = () => new Promise(requestAnimationFrame);
    const find = (what = "") => [
      ...document.querySelectorAll<HTMLImageElement>(`[aria-label="Photos de l'œil droit"] ${what}`),
    ];
    while (find().length === 0) await frame();
    const start = performance.now();
    while (find("img").length === 0) await frame();
    find()[0].scrollIntoView();
    const row = find("img").filter((image, _, [first]) => image.y === first.y);
    while (!row.every((image) => image.naturalWidth > 0)) await frame();
    await frame();
    await frame();
    return performance.now() - start;
  });
  await openWearer(app.page, UNFITTED_WEARER);
  report("first row of an album of 60 photos", await firstRow, 200);

  await albumOf(page, "OD").getByRole("figure").first().hover();
  const scroll = async () => {
    for (let step = 0; step < 30; step++) {
      await page.mouse.wheel(0, 100);
      await page.waitForTimeout(30);
    }
  };
  report("longest task while scrolling it", await longestTaskMs(page, scroll), 50);

  const phone = albumOf(page, "OD").getByRole("button", { name: "Téléphone", exact: true });
  await phone.scrollIntoViewIfNeeded();
  report(
    'from "Téléphone" to the QR code',
    await inputToPaintMs(page, () => phone.click(), page.getByAltText("QR code d'envoi")),
    100,
  );
});

test("adding a video of 300 MiB", async ({ app }) => {
  await signInAndOpen(app, UNFITTED_WEARER);
  const video = join(app.home, "film.mp4");
  writeFileSync(video, "\0\0\0\x10ftypmp42\0\0\0\0");
  truncateSync(video, 300 * 2 ** 20);
  await app.answerShell("pick_files", [video]);
  const memoryMiB = (field: string) =>
    Number(
      readFileSync(`/proc/${app.process.process.pid}/status`, "utf8").match(`${field}:\\s*(\\d+)`)?.[1],
    ) / 1024;

  const album = albumOf(app.page, "OD");
  await album.scrollIntoViewIfNeeded();
  const before = memoryMiB("VmRSS");
  // The button is found beforehand and the new tile looked for by a cheap look at the album's text: a search
  // by role runs on the page's thread and, on a page this size, would itself make the long tasks measured.
  const albumElement = await album.elementHandle();
  const add = await album.getByRole("button", { name: "Ajouter", exact: true }).elementHandle();
  const longest = await longestTaskMs(app.page, async () => {
    await add.click();
    await app.page.waitForFunction((panel) => panel?.textContent?.includes("300,0 Mo"), albumElement, {
      polling: 100,
    });
  });
  await expect(album.getByRole("figure")).toContainText("300,0 Mo");
  report("memory taken by adding a video of 300 MiB", memoryMiB("VmHWM") - before, 32, "MiB");
  report("longest task meanwhile", longest, 50);
});
