import { setTimeout as sleep } from "node:timers/promises";
import { chromium, type Page } from "@playwright/test";
import type { Started } from "./processes";

// Playwright's locators call this method, which the window's engine is too old to have.
const CHECK_VISIBILITY = `Element.prototype.checkVisibility ??= function () {
  for (let element = this; element; element = element.parentElement) {
    if (getComputedStyle(element).display === "none") return false;
  }
  return this.isConnected;
}`;

async function showsItsPage(address: string): Promise<boolean> {
  try {
    const targets: { url: string; title: string }[] = await (await fetch(`${address}/json`)).json();
    return targets.some(({ url, title }) => url.startsWith("veltra:") && title.startsWith("Orvane"));
  } catch {
    return false;
  }
}

/** Waits for the window whose engine listens on `port`, and takes hold of its page. */
export async function connectToWindow(port: number, program?: Started): Promise<Page> {
  const address = `http://127.0.0.1:${port}`;
  while (!(await showsItsPage(address))) {
    if (program?.running === false) throw new Error(`The program ended:\n${program.output}`);
    await sleep(20);
  }

  const browser = await chromium.connectOverCDP(address, { noDefaults: true });
  const [page] = browser.contexts()[0].pages();
  page.setDefaultTimeout(20_000);

  const session = await page.context().newCDPSession(page);
  session.on("Runtime.executionContextCreated", ({ context }) => {
    session.send("Runtime.evaluate", { expression: CHECK_VISIBILITY, contextId: context.id }).catch(() => {});
  });
  await session.send("Runtime.enable");
  // Several windows share the test display, and only one could have its focus.
  await session.send("Emulation.setFocusEmulationEnabled", { enabled: true });
  // The page may hold a first screen drawn when it was built: it is ready once its code has taken it over.
  await page.waitForFunction(
    () => document.getElementById("root")?.hasAttribute("data-drawn-ahead") === false,
  );
  await page.locator("#root > *").first().waitFor({ state: "attached" });
  return page;
}
