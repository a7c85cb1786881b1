import { eyeCard } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { ORTHO_K_CHILD } from "./support/practice";
import { signInAndOpen } from "./support/wearer";

test("the maps, the section and the geometry stay in view together in the smallest window", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  await eyeCard(app.page, "OD").getByRole("button", { name: "Ouvrir le simulateur" }).click();
  const simulator = app.page.getByRole("dialog");
  await expect(simulator).toContainText("méridiens mesurés");

  for (const [model, optimised] of [
    ["vmxm", false],
    ["ti", true],
    ["neriokera", false],
  ] as const) {
    await simulator.getByLabel("Modèle").selectOption(model);
    await simulator.getByRole("switch").setChecked(optimised);
    await app.screenshot(`simulator-${model}`);
    await app.page.setViewportSize({ width: 1040, height: 680 });
    for (const part of [
      simulator.getByRole("img", { name: "Image fluo simulée" }).last(),
      simulator.getByRole("img", { name: "Coupe de la lentille" }),
      simulator.getByRole("region", { name: /^Géométrie calculée/ }),
    ]) {
      await expect(part).toBeInViewport({ ratio: 0.99 });
    }
  }
});
