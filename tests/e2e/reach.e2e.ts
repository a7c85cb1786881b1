import type { Page } from "@playwright/test";
import { expect, test } from "./support/fixtures";
import { RIGID_WEARER, SOFT_WEARER } from "./support/practice";
import { consultationTitle, openWearer, signInAndOpen, wearerShown } from "./support/wearer";

const CACHE_WARNING = "Orvane injoignable : données en cache affichées";
const signInLine = (page: Page) => page.locator("aside").getByTitle(/Orvane/);
/** Whether a toast lies over the words of a text of the page, wherever the band that holds them ends. */
const toastsOverText = (page: Page, text: string) =>
  page.evaluate((wanted) => {
    const walker = document.createTreeWalker(
      document.querySelector("main") ?? document.body,
      NodeFilter.SHOW_TEXT,
    );
    const words = document.createRange();
    while (walker.nextNode()) {
      if (walker.currentNode.textContent?.includes(wanted)) words.selectNodeContents(walker.currentNode);
    }
    const box = words.getBoundingClientRect();
    return [...document.querySelectorAll("[data-toasts] > *")].some((card) => {
      const toast = card.getBoundingClientRect();
      return (
        Math.min(toast.right, box.right) > Math.max(toast.left, box.left) &&
        Math.min(toast.bottom, box.bottom) > Math.max(toast.top, box.top)
      );
    });
  }, text);
const backToList = (page: Page) =>
  page.getByRole("navigation", { name: "Pages" }).getByText("Porteurs").click();

test("cut off from the platform, the window says so: in the sidebar, on a wearer never read, over the toasts", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await expect(signInLine(page)).toHaveText("Orvane connecté");
  await backToList(page);

  await sandbox.setOffline(true);
  await page.getByRole("button", { name: `${SOFT_WEARER.lastName} ${SOFT_WEARER.firstName}` }).click();
  const unread = page.getByRole("main").getByText("Dossiers indisponibles", { exact: true });
  await expect(unread).toBeVisible();
  await expect(page.getByText("Aucun dossier pour ce porteur")).toBeHidden();
  await expect(page.getByText(/\d+ dossiers? Orvane/)).toBeHidden();
  await expect(signInLine(page)).toHaveText("Orvane injoignable");
  await app.screenshot("wearer-unread-offline");

  // One read before is shown from this workstation's copy, and its warning stays clear of the toasts.
  await backToList(page);
  await app.screenshot("list-offline");
  await openWearer(page, RIGID_WEARER);
  await expect(page.getByText(CACHE_WARNING)).toBeVisible();
  await expect(app.toasts).toContainText("Dossiers indisponibles");
  for (const [width, height] of [
    [1320, 860],
    [1040, 680],
  ]) {
    await page.setViewportSize({ width, height });
    // Once the stack has found its place.
    await page.waitForTimeout(150);
    expect(await toastsOverText(page, CACHE_WARNING)).toBe(false);
    // Nor the edges of the file's actions.
    const actions = (await app.coveredByToasts()).filter((name) =>
      /^(Contrôler la lentille|Commander|Envoyer)$/.test(name),
    );
    expect(actions).toEqual([]);
  }
  await app.screenshot("wearer-cached-offline");
  // Where no place is free, the toast may lie over the edge of one of the page's buttons (where it settles
  // depends on how long it has had to find its place): pointed at there, the button comes out from under it,
  // and a press there reaches it.
  const covered = await page.evaluate(() => {
    const card = document.querySelector("[data-toasts] > *")?.getBoundingClientRect();
    for (const button of document.querySelectorAll("main button")) {
      const box = button.getBoundingClientRect();
      const name = button.textContent?.trim() ?? "";
      const [left, right] = [Math.max(box.left, card?.left ?? 0), Math.min(box.right, card?.right ?? 0)];
      const [top, bottom] = [Math.max(box.top, card?.top ?? 0), Math.min(box.bottom, card?.bottom ?? 0)];
      if (card && right > left && bottom > top) return { name, x: (left + right) / 2, y: (top + bottom) / 2 };
    }
    return null;
  });
  await expect(app.toasts).toContainText("Dossiers indisponibles");
  if (covered) {
    const { name, x, y } = covered;
    await page.mouse.move(x, y);
    const underCard = ([x, y]: number[]) =>
      [...document.querySelectorAll("[data-toasts] > *")].some((card) => {
        const box = card.getBoundingClientRect();
        return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
      });
    await expect.poll(() => page.evaluate(underCard, [x, y])).toBe(false);
    await expect(app.toasts).toContainText("Dossiers indisponibles");
    expect(
      await page.evaluate(
        ([x, y]) => document.elementFromPoint(x, y)?.closest("button")?.textContent?.trim(),
        [x, y],
      ),
    ).toBe(name);
  }

  // Said of that wearer, it goes with them: it does not stay over the list.
  await backToList(page);
  await expect(page.getByRole("main").getByRole("heading", { level: 1 })).toBeVisible();
  await expect(app.toasts).not.toContainText("Dossiers indisponibles");

  await sandbox.setOffline(false);
  await page.getByRole("button", { name: `${SOFT_WEARER.lastName} ${SOFT_WEARER.firstName}` }).click();
  await wearerShown(page, SOFT_WEARER);
  await expect(consultationTitle(page)).toContainText("Dossier 1");
  await expect(signInLine(page)).toHaveText("Orvane connecté");
});

test("a session the platform will not renew is not shown as connected", async ({ app, sandbox }) => {
  // The workstation takes a token as good until 30 s before its end: this one for 4 s.
  await sandbox.setTokenLifetime(34);
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await expect(signInLine(page)).toHaveText("Orvane connecté");

  await sandbox.revokeRefreshTokens();
  await backToList(page);
  await page.waitForTimeout(4000);
  await page.getByRole("button", { name: `${SOFT_WEARER.lastName} ${SOFT_WEARER.firstName}` }).click();
  await expect(signInLine(page)).toHaveText("Session Orvane expirée");
  await expect(signInLine(page)).toHaveAttribute("title", /reconnectez-vous/);
});
