import { test } from "../tests/e2e/support/fixtures";
import type measure from "./kernels/topography";
import { report } from "./support/figures";
import { runInWindow } from "./support/in-window";

test("topography maps", async ({ app }) => {
  const times = await runInWindow<Awaited<ReturnType<typeof measure>>>(await app.start(), "topography.ts");
  report("topography: a 520-pixel map of 10,000 points", times.map, 16);
  report("topography: difference of two 10,000-point maps", times.difference, 30);
  report("topography: tangential difference and its ortho-K analysis", times.analysis, 100);
});
