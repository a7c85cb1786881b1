import { readFileSync, writeFileSync } from "node:fs";
import type { AppWindow } from "../../tests/e2e/support/app-window";

const processFolder = (app: AppWindow) => `/proc/${app.process.process.pid}`;

function statusMiB(app: AppWindow, field: string): number {
  const status = readFileSync(`${processFolder(app)}/status`, "utf8");
  return Number(status.match(`${field}:\\s+(\\d+)`)?.[1]) / 1024;
}

/** Of the program's own process, which holds the core. */
export const residentMiB = (app: AppWindow): number => statusMiB(app, "VmRSS");

/** How far the program's resident memory peaks, while `act` runs, above what it was before. */
export async function memoryGrowthMiB(app: AppWindow, act: () => Promise<unknown>): Promise<number> {
  writeFileSync(`${processFolder(app)}/clear_refs`, "5"); // Brings the peak down to the present figure.
  const before = statusMiB(app, "VmHWM");
  await act();
  return statusMiB(app, "VmHWM") - before;
}
