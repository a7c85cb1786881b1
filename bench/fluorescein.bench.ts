import { test } from "../tests/e2e/support/fixtures";
import { report } from "./support/figures";
import { runInWindow } from "./support/in-window";

test("fluorescein simulation", async ({ app }) => {
  await app.start();
  const ms = await runInWindow<Record<"cornea" | "alone" | "compared", number>>(app.page, "fluorescein.ts");
  report("cornea from 12,000 points", ms.cornea, 30);
  report("frame of a moving lens on a measured cornea", ms.alone, 16);
  report("the same with the optimised lens beside it", ms.compared, 33);
});
