import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, symlinkSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "./support/fixtures";
import { builtProgram } from "./support/processes";

const xdotool = (...args: string[]) =>
  execFileSync("xdotool", args, { encoding: "utf8", timeout: 15_000 }).trim();

test("the product starts in an empty home, and closes with status 0", async ({ app }) => {
  app.program = builtProgram("orvane-veltra");
  const page = await app.start();
  expect(await page.evaluate(() => [innerWidth, innerHeight])).toEqual([1320, 860]);
  expect(app.journal()).toMatch(
    /^\S+Z {2}INFO orvane_veltra_lib: Demarrage du logiciel version="0\.3\.4" os="linux"\n/,
  );
  expect(app.journal()).toContain("INFO orvane_veltra_lib::server: Dossiers de scan charges count=1\n");
  expect(await app.close()).toBe(0);
});

test("the theme and the folded sidebar survive a restart", async ({ app }) => {
  let page = await app.start();
  await page.getByRole("button", { name: "Couleur de l'interface" }).click();
  await app.screenshot("themes");
  await page.getByRole("button", { name: "Progressives" }).click();
  await page.getByRole("button", { name: "Replier le menu" }).click();

  page = await app.restart();
  await expect(page.getByRole("button", { name: "Déplier le menu" })).toBeVisible();
  await expect(page.locator("html")).toHaveCSS("--blue", "#840B55");
});

test("a second copy ends at once and raises the first", async ({ app }) => {
  await app.start();
  const pid = String(app.process.process.pid);
  const window = xdotool(
    "search",
    "--sync",
    "--onlyvisible",
    "--all",
    "--pid",
    pid,
    "--name",
    "^Orvane Veltra$",
  );
  const focused = () => xdotool("getwindowfocus", "-f");
  expect(focused()).not.toBe(window);

  expect(await app.launch().exited).toBe(0);
  await expect.poll(focused).toBe(window);
});

test("start-up stops with status 101 without a cache or without a display", async ({ app }) => {
  const blind = app.launch([], { DISPLAY: "", QT_QPA_PLATFORM: "xcb", HOME: app.desktop });
  expect(await blind.exited).toBe(101);

  mkdirSync(join(app.dataDir, "orvane.db"), { recursive: true });
  expect(await app.launch().exited).toBe(101);
  expect(app.journal()).toContain("ERROR orvane_veltra_lib: Impossible d'ouvrir la base SQLite");
});

test("the page stays in its origin, and reads no file but the attachments", async ({ app }) => {
  const attachments = join(app.dataDir, "attachments");
  mkdirSync(attachments, { recursive: true });
  for (const folder of [attachments, app.home])
    copyFileSync("web/public/icon.png", join(folder, "œil #1.png"));
  symlinkSync(join(app.home, "œil #1.png"), join(attachments, "link.png"));
  const page = await app.start();

  const loads = (path: string) =>
    page.evaluate(
      (source) => {
        const image = Object.assign(new Image(), { src: source });
        return image.decode().then(
          () => true,
          () => false,
        );
      },
      `asset://local/${encodeURIComponent(path)}`,
    );
  expect(await loads(`${attachments}/œil #1.png`)).toBe(true);
  expect(await loads(`${attachments}/../../../../œil #1.png`)).toBe(false);
  expect(await loads(`${attachments}/link.png`)).toBe(false);

  const refusal = await page.evaluate(() => {
    location.href = "http://127.0.0.1:9/";
    return window.veltra?.callShell(
      JSON.stringify({ command: "open_url", args: { url: "file:///etc/passwd" } }),
    );
  });
  expect(refusal).toContain("Adresse non autorisée");
  await page.waitForTimeout(500);
  expect(await page.evaluate(() => location.href)).toBe("veltra://app/index.html");
});
