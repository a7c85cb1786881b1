import { test as base, expect, type TestInfo } from "@playwright/test";
import { AppWindow } from "./app-window";
import { Keyring } from "./keyring";
import { PhoneWindow } from "./phone";
import { Sandbox } from "./sandbox";

export { expect };

interface Fixtures {
  /** The services that the program is given, fresh for each test. */
  sandbox: Sandbox;
  /** Not started yet, so that a test can fill its home first. A page error or a barrier fails the test. */
  app: AppWindow;
  /** The phone app, not started yet. */
  phone: PhoneWindow;
  /** Without it the program finds no credential store. */
  keyring: Keyring;
}

async function lend<Window extends AppWindow>(
  app: Window,
  use: (app: Window) => Promise<void>,
  info: TestInfo,
) {
  await use(app);
  if (info.status !== info.expectedStatus && app.process) {
    await app.page?.screenshot({ path: info.outputPath("failure.png"), timeout: 3000 }).catch(() => {});
    await info.attach("output", { body: app.process.output.slice(-4000) });
  }
  await app.dispose();
  expect(app.pageErrors).toEqual([]);
  expect(app.barriers).toEqual([]);
}

export const test = base.extend<Fixtures>({
  // biome-ignore lint/correctness/noEmptyPattern: Playwright reads a fixture's needs from this pattern.
  sandbox: async ({}, use) => {
    const sandbox = await Sandbox.start();
    await use(sandbox);
    await sandbox.stop();
  },
  app: ({ sandbox }, use, info) => lend(new AppWindow(sandbox.services), use, info),
  phone: ({ sandbox }, use, info) => lend(new PhoneWindow(sandbox.services), use, info),
  keyring: async ({ app }, use) => {
    const keyring = await Keyring.startFor(app);
    await use(keyring);
    await keyring.stop();
  },
});
