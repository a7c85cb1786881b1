import { eyeCard } from "../tests/e2e/support/eye-card";
import { test } from "../tests/e2e/support/fixtures";
import { RIGID_WEARER, signIn } from "../tests/e2e/support/practice";
import type { Sandbox } from "../tests/e2e/support/sandbox";
import { openWearer } from "../tests/e2e/support/wearer";
import { report } from "./support/figures";
import { residentMiB } from "./support/memory";

const WEARERS = 200;
const WARM_UP = 20;

const copyOf = (index: number) => ({ lastName: `Copie${1000 + index}`, firstName: RIGID_WEARER.firstName });

/** Gives the platform that many copies of a wearer, each with files, lenses and topographies of their own. */
async function addCopies(sandbox: Sandbox): Promise<void> {
  const state = await sandbox.state();
  const ids = new RegExp(`\\b(${RIGID_WEARER.id}|${RIGID_WEARER.fileId})\\b`, "g");
  for (const collection of ["wearers", "files", "eyes", "lenses", "topographies"]) {
    const records = Object.entries(state[collection]).filter(([id]) => id.match(ids));
    const copies = Array.from({ length: WEARERS }, (_, index) =>
      JSON.parse(
        JSON.stringify(records)
          .replace(ids, `$1c${index}`)
          .replace(RIGID_WEARER.lastName, copyOf(index).lastName),
      ),
    );
    await sandbox.patchState({ [collection]: Object.fromEntries(copies.flat()) });
  }
}

test("opening 200 wearers in a row", async ({ app, sandbox }) => {
  await addCopies(sandbox);
  await signIn(app);
  const { page } = app;
  const engine = await page.context().newCDPSession(page);

  async function visit(from: number, to: number) {
    for (let index = from; index < to; index++) {
      await page.getByPlaceholder("Nom ou prénom d'un porteur").fill(copyOf(index).lastName);
      await openWearer(page, copyOf(index));
      await eyeCard(page, "OG").getByRole("img", { name: "Image fluo simulée" }).waitFor();
      await page.keyboard.press("Escape");
    }
    await engine.send("HeapProfiler.collectGarbage");
    return { heap: (await engine.send("Runtime.getHeapUsage")).usedSize / 2 ** 20, core: residentMiB(app) };
  }

  const warm = await visit(0, WARM_UP);
  const last = await visit(WARM_UP, WEARERS);
  report("memory: the page's heap from the 20th wearer to the 200th", last.heap - warm.heap, 8, "MiB");
  report("memory: the core from the 20th wearer to the 200th", last.core - warm.core, 16, "MiB");
});
