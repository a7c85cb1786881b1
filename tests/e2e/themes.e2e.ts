import { THEMES } from "@/ui/theme";
import { faintTextsOnGradients } from "./support/accessibility";
import type { AppWindow } from "./support/app-window";
import { eyeCard } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { press } from "./support/gestures";
import { OPTICIAN, ORTHO_K_CHILD, signInByForm } from "./support/practice";
import { openWearer } from "./support/wearer";

async function examineInEachTheme(app: AppWindow, screen: string) {
  await expect(app.toasts).toBeEmpty();
  for (const { id, label } of THEMES) {
    await press(app.page, "Couleur de l'interface");
    await press(app.page.getByRole("dialog"), label);
    await app.screenshot(`${screen}-${id}`, [[1320, 860]]);
    expect.soft(await faintTextsOnGradients(app.page), `${screen} in ${label}`).toEqual([]);
  }
}

test("the frame and the main screens are legible in every theme", async ({ app, sandbox }) => {
  test.slow();
  const { lastName, firstName } = ORTHO_K_CHILD;
  await sandbox.writeExam(app.desktop, { format: "tms5", side: "OD", lastName, firstName });
  const page = await app.start();
  await examineInEachTheme(app, "sign-in");

  await signInByForm(page, OPTICIAN);
  await expect(page.getByRole("button", { name: `${lastName} ${firstName}` })).toBeVisible();
  await examineInEachTheme(app, "wearers");

  await openWearer(page, ORTHO_K_CHILD);
  await expect(eyeCard(page, "OD").getByRole("img", { name: "Image fluo simulée" })).toBeVisible();
  await examineInEachTheme(app, "wearer");

  await app.goTo("Topographies");
  await press(page.getByRole("list", { name: "Patients" }), lastName);
  await expect(page.getByRole("article")).toBeVisible();
  await examineInEachTheme(app, "patient");
});
