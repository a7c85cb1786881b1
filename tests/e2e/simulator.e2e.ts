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

test("the child's lens made for myopia control opens with its box ticked, its complement within what the lens is made in at both states", async ({
  app,
}) => {
  // The child's right VMXM is made for myopia control: its lens carries −1,20 mm, the 5 mm zone less the 6,20 mm
  // one it would have without, and the zone is drawn with no complement over it. Ticked, the slider counts from
  // 5 mm: the model makes −2,30 to +0,30 on the lens, −1,10 to +1,50 here, and the slider runs from −1 to +1.
  const simulator = await openSimulator(app, ORTHO_K_CHILD);
  const box = simulator.getByRole("checkbox", { name: "Contrôle myopie (Øzo 5 mm)" });
  await expect(box).toBeChecked();
  const zone = simulator.locator("dt").filter({ hasText: /^Øzo$/ }).locator("xpath=following-sibling::dd[1]");
  await expect(zone).toHaveText("5,00 mm");
  const slider = simulator.getByRole("slider", { name: "Compl Øzo", exact: true });
  const ends = () => slider.evaluate((input: HTMLInputElement) => [input.min, input.max]);
  const fill = () =>
    slider.evaluate((input: HTMLInputElement) =>
      ["--from", "--to"].map((end) => Math.round(Number.parseFloat(input.style.getPropertyValue(end)))),
    );
  await expect(slider).toHaveAttribute("aria-valuetext", "0,00");
  expect(await ends()).toEqual(["-1", "1"]);
  expect(await fill()).toEqual([50, 50]);
  await slider.fill("-0.5");
  await expect(slider).toHaveAttribute("aria-valuetext", "−0,50");
  await expect(zone).toHaveText("4,50 mm");
  expect(await fill()).toEqual([25, 50]);
  await app.screenshot("simulator-optical-zone-complement", undefined, slider);
  // Unticked, it counts from the 6,20 mm zone, where the model ends at +0,30; it still reaches the lens opened.
  await box.uncheck();
  await expect(zone).toHaveText("5,70 mm");
  expect(await ends()).toEqual(["-1.2", "0.3"]);
  await expect(simulator.getByText(/hors fabrication/)).toBeHidden();
});

test("a VMXM at the largest diameter its model is made in is not said to be unmade", async ({
  app,
  sandbox,
}) => {
  // Made from ØT 9,5 to 12,1, by 0,2 mm between them: 12,1 itself is made, and the order sheet takes it.
  const parameters = [
    { name: "lens:param:kParameter", value: 7.8 },
    { name: "lens:param:pParameter", value: 7.85 },
    { name: "lens:param:mParameter", value: 3 },
    { name: "lens:param:totalDiameter", value: 12.1 },
    { name: "lens:param:favor_myopia_control", value: 0 },
  ];
  // The child's file and its three follow-ups.
  const lenses = ["f1", "f1-1", "f1-2", "f1-3"].map((file) => [
    `lens-${file}-right`,
    { values: { parameters } },
  ]);
  await sandbox.patchState({ lenses: Object.fromEntries(lenses) });
  const simulator = await openSimulator(app, ORTHO_K_CHILD);
  await expect(simulator.getByLabel("ØT")).toHaveValue("12.1");
  await expect(simulator.getByText(/à ne pas commander/)).toHaveCount(0);
  await app.screenshot("simulator-largest-diameter");
});
