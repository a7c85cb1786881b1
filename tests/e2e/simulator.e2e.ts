import type { AppWindow } from "./support/app-window";
import { eyeCard } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { ORTHO_K_CHILD, RIGID_WEARER, withUnmadeBaseCurve } from "./support/practice";
import { signInAndOpen } from "./support/wearer";

/** Signs in, opens the wearer and the simulator of their right lens. */
async function openSimulator(app: AppWindow, wearer: Parameters<typeof signInAndOpen>[1]) {
  await signInAndOpen(app, wearer);
  await eyeCard(app.page, "OD").getByRole("button", { name: "Ouvrir le simulateur" }).click();
  return app.page.getByRole("dialog");
}

test("the maps, the section and the geometry of every model stay in view together in the smallest window", async ({
  app,
}) => {
  const simulator = await openSimulator(app, ORTHO_K_CHILD);
  await expect(simulator).toContainText("méridiens mesurés");

  const pictured = ["vmxm", "ti", "neriokera"];
  const models = await simulator
    .getByLabel("Modèle")
    .locator("option")
    .evaluateAll((options) => options.map((option) => (option as HTMLOptionElement).value));
  expect(models).toHaveLength(25);
  for (const optimised of [false, true]) {
    for (const model of models) {
      await app.page.setViewportSize({ width: 1320, height: 860 });
      await simulator.getByLabel("Modèle").selectOption(model);
      await simulator.getByRole("switch").setChecked(optimised);
      if (pictured.includes(model) && optimised === (model === "ti"))
        await app.screenshot(`simulator-${model}`);
      await app.page.setViewportSize({ width: 1040, height: 680 });
      for (const part of [
        simulator.getByRole("img", { name: "Image fluo simulée" }).last(),
        simulator.getByRole("img", { name: "Coupe de la lentille" }),
        simulator.getByRole("region", { name: /^Géométrie calculée/ }),
      ]) {
        await expect(part, `${model}, optimisation ${optimised}`).toBeInViewport({ ratio: 0.99 });
      }
    }
  }
});

test("a complement that the lens's model is not made in is said not to be ordered, beside what it proposes", async ({
  app,
}) => {
  const simulator = await openSimulator(app, ORTHO_K_CHILD);
  await simulator.getByLabel("Modèle").selectOption("neriods");
  await simulator.getByRole("switch").setChecked(true);
  for (const name of ["Curseur périph plat", "Curseur périph serré"]) {
    await simulator.getByRole("slider", { name }).fill("-0.5");
  }
  // A NERIO DS is made with its r1 complement within ±0.55 mm.
  const unmade = simulator.getByText(/à ne pas commander/).locator("..");
  await expect(unmade).toContainText("r1 1 hors fabrication (de −0,55 à 0,55)");
  await app.screenshot("simulator-unmade-complement", undefined, unmade);
});

test("a file's lens of a base curve its model is not made in is shown at it, and said not to be ordered", async ({
  app,
  sandbox,
}) => {
  // A NERIO Vantor's r0 slider goes from 7.20 to 8.60.
  await withUnmadeBaseCurve(sandbox);
  const simulator = await openSimulator(app, RIGID_WEARER);
  await expect(simulator.getByRole("slider", { name: "r0" })).toHaveValue("9.2");
  const unmade = simulator.getByText(/à ne pas commander/).locator("..");
  await expect(unmade).toHaveText(
    "Paramètres hors fabrication, à ne pas commander : r0 9,2 hors fabrication (de 6,9 à 8,9)",
  );
  await app.screenshot("simulator-unmade-base-curve", undefined, unmade);
});

test("the child's lens made for myopia control opens with its box ticked, and its complement fills from zero to the knob", async ({
  app,
}) => {
  // The child's right VMXM is made for myopia control: its 5 mm optical zone is drawn with no complement over
  // it. The slider runs from −1 to +0,30, where the model ends, its zero 1 / 1,3 along.
  const simulator = await openSimulator(app, ORTHO_K_CHILD);
  await expect(simulator.getByRole("checkbox", { name: "Contrôle myopie (Øzo 5 mm)" })).toBeChecked();
  const zone = simulator.locator("dt").filter({ hasText: /^Øzo$/ }).locator("xpath=following-sibling::dd[1]");
  await expect(zone).toHaveText("5,00 mm");
  const slider = simulator.getByRole("slider", { name: "Compl Øzo", exact: true });
  const fill = () =>
    slider.evaluate((input: HTMLInputElement) =>
      ["--from", "--to"].map((end) => Number.parseFloat(input.style.getPropertyValue(end))),
    );
  await expect(slider).toHaveAttribute("aria-valuetext", "0,00");
  expect(await slider.evaluate((input: HTMLInputElement) => [input.min, input.max])).toEqual(["-1", "0.3"]);
  const zero = (100 * 1) / 1.3;
  expect((await fill()).map(Math.round)).toEqual([zero, zero].map(Math.round));
  await slider.fill("-0.5");
  await expect(slider).toHaveAttribute("aria-valuetext", "−0,50");
  expect((await fill()).map(Math.round)).toEqual([(100 * 0.5) / 1.3, zero].map(Math.round));
  await app.screenshot("simulator-optical-zone-complement", undefined, slider);
});
