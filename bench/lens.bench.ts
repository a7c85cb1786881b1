import { test } from "../tests/e2e/support/fixtures";
import type measureLensEngine from "./kernels/lens";
import { report } from "./support/figures";
import { runInWindow } from "./support/in-window";

test("lens engine", async ({ app }) => {
  await app.start();
  const ms = await runInWindow<Awaited<ReturnType<typeof measureLensEngine>>>(app.page, "lens.ts");
  report("first lens, slowest model", ms.firstLens, 1);
  report("suggestions and first lens, both eyes", ms.bothEyes, 5);
  report("fewest fixed parameters, every parameter retouched", ms.minimalFixed, 16);
});
