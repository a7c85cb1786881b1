import { test as base, expect } from "@playwright/test";
import { AppWindow } from "./app-window";

export { expect };

interface Fixtures {
  /** The addresses that the program is given. */
  services: Record<string, string>;
  /** Not started yet, so that a test can fill its home first. A page error fails the test. */
  app: AppWindow;
}

export const test = base.extend<Fixtures>({
  services: {},
  app: async ({ services }, use, info) => {
    const app = new AppWindow(services);
    await use(app);
    if (info.status !== info.expectedStatus && app.process) {
      await app.page?.screenshot({ path: info.outputPath("failure.png"), timeout: 3000 }).catch(() => {});
      await info.attach("output", { body: app.process.output.slice(-4000) });
    }
    await app.dispose();
    expect(app.pageErrors).toEqual([]);
  },
});
