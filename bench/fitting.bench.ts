import { eyeCard, eyeColumn } from "../tests/e2e/support/eye-card";
import { test } from "../tests/e2e/support/fixtures";
import { ORTHO_K_CHILD } from "../tests/e2e/support/practice";
import { signInAndOpen } from "../tests/e2e/support/wearer";
import { report } from "./support/figures";
import { inputToPaintMs } from "./support/in-window";
import { median } from "./support/timing";

const RUNS = 7;

test("eye cards and calculation", async ({ app }) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  const card = eyeCard(page, "OD");
  const lastPicture = eyeCard(page, "OG").getByRole("img", { name: "Image fluo simulée" });
  await lastPicture.waitFor();

  const cards: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    await app.goTo("Sources");
    cards.push(await inputToPaintMs(page, () => app.goTo("Porteurs"), lastPicture));
  }
  report("fitting: the eye cards, with two maps and two fluorescein pictures", median(cards), 100);

  await card.getByRole("button", { name: "Calcul lentille" }).click();
  const column = eyeColumn(page, "OD");
  await column.getByLabel("Sphère").focus();
  const keystrokes: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const lens = column.getByRole("region", { name: "Lentille calculée" });
    keystrokes.push(await inputToPaintMs(page, () => page.keyboard.press("ArrowDown"), lens));
  }
  report("fitting: a keystroke in the calculation to the new lenses", median(keystrokes), 30);
});
