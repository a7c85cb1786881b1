import { readFileSync, writeFileSync } from "node:fs";
import type { AppWindow } from "../../tests/e2e/support/app-window";

/** How far the program's resident memory peaks, while `act` runs, above what it was before. */
export async function memoryGrowthMiB(app: AppWindow, act: () => Promise<unknown>): Promise<number> {
  const folder = `/proc/${app.process.process.pid}`;
  const peakMiB = () => Number(readFileSync(`${folder}/status`, "utf8").match(/VmHWM:\s+(\d+)/)?.[1]) / 1024;
  writeFileSync(`${folder}/clear_refs`, "5"); // Brings the peak down to the present figure.
  const before = peakMiB();
  await act();
  return peakMiB() - before;
}
