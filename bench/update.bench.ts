import { test } from "../tests/e2e/support/fixtures";
import { releaseChannel } from "../tests/e2e/support/releases";
import { report } from "./support/figures";
import { memoryGrowthMiB } from "./support/memory";

test("a large download", async ({ app, sandbox }) => {
  const { publish } = await releaseChannel(app, sandbox);
  publish("9.0.0", Buffer.alloc(200 * 2 ** 20, "release"));
  await (await app.start()).getByRole("button", { name: "Installer" }).waitFor();

  const growth = await memoryGrowthMiB(app, () => app.call("download_update"));
  report("update: memory to download and verify 200 MiB", growth, 32, "MiB");
});
