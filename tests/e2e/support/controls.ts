import type { Locator, Page } from "@playwright/test";
import type { AppWindow } from "./app-window";
import { press } from "./gestures";
import { ORTHO_K_CHILD, signIn } from "./practice";
import type { Sandbox } from "./sandbox";
import { confirmFirstControl, openWearer, timeLine } from "./wearer";

export const controlWindow = (page: Page) => page.getByRole("dialog", { name: "Contrôle de la lentille" });

/** Creates the first control of the open file. Its window opens by itself. */
export async function startControl(page: Page): Promise<Locator> {
  await page.getByRole("button", { name: "Contrôler la lentille" }).first().click();
  await confirmFirstControl(page);
  await controlWindow(page).waitFor();
  return controlWindow(page);
}

/** Imports the exam just written into a watched folder as the control's topography. */
export async function importControlTopography(page: Page, control: Locator): Promise<void> {
  await press(control, "Importer");
  await page
    .getByRole("dialog", { name: "Topographie de contrôle" })
    .getByRole("button", { name: "Importer", exact: true })
    .click();
}

export const answer = (form: Locator, question: string, given: string) =>
  form.getByLabel(question, { exact: true }).getByRole("radio", { name: given }).click();

/** A control of the ortho-K child, whose right lens has slept 0.8 mm low. */
export async function startDecentredControl(app: AppWindow, sandbox: Sandbox): Promise<Locator> {
  const { lastName, firstName } = ORTHO_K_CHILD;
  const cornea = { kFlat: 7.8, kSteep: 7.68, axis: 175, eccentricity: 0.52, moulding: 3, lensDrop: 0.8 };
  await sandbox.writeExam(app.desktop, { format: "tms_native", side: "OD", lastName, firstName, ...cornea });
  await signIn(app);
  await openWearer(app.page, ORTHO_K_CHILD);
  await timeLine(app.page)
    .getByRole("button", { name: /Dossier 1/ })
    .first()
    .click();
  return startControl(app.page);
}
