import { mkdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

/** A lock left by a run that was killed is older than any test that holds it. */
const STALE_MS = 120_000;

/**
 * Runs `work` while no other test of this display uses its clipboard: the workers of one run share one X
 * display, so a copy in one test would replace the picture that another is about to paste.
 */
export async function holdingSystemClipboard<T>(work: () => Promise<T>): Promise<T> {
  const lock = join(tmpdir(), `veltra-e2e-clipboard-${(process.env.DISPLAY ?? "none").replace(/\W/g, "")}`);
  for (;;) {
    try {
      mkdirSync(lock);
      break;
    } catch (error) {
      if ((error as NodeJS.ErrnoException).code !== "EEXIST") throw error;
      if (Date.now() - (statSync(lock, { throwIfNoEntry: false })?.mtimeMs ?? Date.now()) > STALE_MS) {
        rmSync(lock, { recursive: true, force: true });
      }
      await sleep(50);
    }
  }
  try {
    return await work();
  } finally {
    rmSync(lock, { recursive: true, force: true });
  }
}
