import { startDecentredControl } from "../tests/e2e/support/controls";
import { test } from "../tests/e2e/support/fixtures";
import { report } from "./support/figures";
import { inputToPaintMs } from "./support/in-window";
import { median } from "./support/timing";

test("control window", async ({ app, sandbox }) => {
  const control = await startDecentredControl(app, sandbox);
  const { page } = app;
  await control.getByText("Analyse du traitement").waitFor();

  const tangential = control.getByRole("radio", { name: "Tangentielle" });
  await tangential.hover();
  const analysed = control.getByText("carte tangentielle");
  report(
    "controls: change of mode, with its ortho-K analysis",
    await inputToPaintMs(page, () => tangential.click(), analysed),
    100,
  );

  await control.getByLabel("Centrage acceptable").getByRole("radio", { name: "Oui" }).click();
  await control.getByLabel("sphère").focus();
  const times = [];
  for (let press = 0; press < 7; press++) {
    times.push(
      await inputToPaintMs(
        page,
        () => page.keyboard.press("ArrowDown"),
        control.getByText("Lentille proposée"),
      ),
    );
  }
  report("controls: an answer to the new lens and its picture", median(times), 50);
});
