import { mkdirSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { AppWindow } from "./support/app-window";
import { Desktop } from "./support/desktop";
import { test as base, expect } from "./support/fixtures";
import { writePhoto } from "./support/photos";

const TITLE = "Orvane Veltra";

const test = base.extend<{ screenSize: string; desktop: Desktop }>({
  screenSize: ["1600x1000", { option: true }],
  desktop: async ({ app, screenSize }, use) => {
    const desktop = await Desktop.startFor(app, screenSize);
    await use(desktop);
    await app.process?.kill();
    await desktop.stop();
  },
});

async function callShell(app: AppWindow, command: string, args: object): Promise<unknown> {
  const envelope = JSON.stringify({ command, args });
  const reply = await app.page.evaluate((text) => window.veltra?.callShell(text), envelope);
  return JSON.parse(reply ?? "").resolved;
}

for (const [screenSize, width, why] of [
  ["1600x1000", 1320, "keeps its size where it fits"],
  ["1366x768", 1366, "is maximised on a low screen"],
  ["1400x870", 1400, "is maximised when its frame alone does not fit"],
] as const) {
  test.describe(screenSize, () => {
    test.use({ screenSize });
    test(`the window ${why}`, async ({ app, desktop }) => {
      const page = await app.start();
      await expect.poll(() => desktop.activeTitle()).toBe(TITLE);
      await page.getByText("Se souvenir de moi").waitFor();
      await expect.poll(() => page.evaluate(() => innerWidth)).toBe(width);
    });
  });
}

test("a second copy brings back a minimised window, whose own close button ends it", async ({
  app,
  desktop,
}) => {
  await app.start();
  desktop.run("xdotool", "windowminimize", "--sync", desktop.window(TITLE));
  await expect.poll(() => desktop.activeTitle()).toBe("");

  expect(await app.launch().exited).toBe(0);
  await desktop.answer(TITLE, "", "alt+F4");
  expect(await app.process.exited).toBe(0);
});

test("the desktop's dialogs give the chosen paths, and its clipboard takes a text", async ({
  app,
  desktop,
}) => {
  const folder = join(app.home, "Mes exports");
  mkdirSync(folder);
  const photos = ["a 1.png", "b.jpg"].map((name) => join(folder, name));
  for (const photo of photos) writeFileSync(photo, "");
  await app.start();

  const filters = [{ name: "Images", extensions: ["png", "jpg"] }];
  const dialogs: [string, object, string, string, unknown][] = [
    ["pick_folder", {}, folder, "Return", folder],
    ["pick_folder", {}, "", "Escape", null],
    ["pick_files", { filters }, photos.map((photo) => `"${photo}"`).join(" "), "Return", photos],
    ["pick_files", { filters, single: true }, photos[0], "Return", [photos[0]]],
    ["pick_files", { filters, single: true }, "", "Escape", []],
  ];
  for (const [service, args, typed, key, chosen] of dialogs) {
    const answer = callShell(app, service, { title: "Choisir", ...args });
    await desktop.answer("Choisir", typed, key);
    expect(await answer).toEqual(chosen);
    await expect.poll(() => desktop.activeTitle()).toBe(TITLE);
  }

  const text = "Commande · Béranger Léa\nOD · Ø 10,60";
  await callShell(app, "write_clipboard", { text });
  expect(desktop.run("xclip", "-out", "-selection", "clipboard")).toBe(text);
});

test("the phone's gallery opens, in French, on the pictures folder, and within the phone's window", async ({
  phone,
}) => {
  const desktop = await Desktop.startFor(phone, "1600x1000");
  try {
    const page = await phone.startDemo();
    mkdirSync(join(phone.home, "Pictures"));
    renameSync(await writePhoto(phone, "fluo.jpg"), join(phone.home, "Pictures", "fluo.jpg"));
    await page.getByRole("searchbox").fill("ines val");
    await phone.press(/VALCOURT/);
    await phone.press(/^OD VMXM/);
    await phone.press("Photo réelle");
    await phone.press("Choisir dans la galerie");

    const width = (title: string) =>
      Number(
        desktop
          .run("xdotool", "getwindowgeometry", "--shell", desktop.window(title))
          .match(/WIDTH=(\d+)/)?.[1],
      );
    expect(width("Choisir une photo")).toBeLessThanOrEqual(width("Orvane"));
    // A bare name is taken in the folder that the chooser opened on.
    await desktop.answer("Choisir une photo", "fluo.jpg");
    await expect(phone.button("Valider le calage")).toBeVisible();
  } finally {
    await phone.process?.kill();
    await desktop.stop();
  }
});
