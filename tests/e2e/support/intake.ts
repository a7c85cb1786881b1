import { expect, type Page } from "@playwright/test";
import type { AppWindow } from "./app-window";
import { pressExactly } from "./gestures";
import type { Sandbox } from "./sandbox";

/** Adds a watched folder from the sources' page, which must be on screen. */
export async function watchFolder(app: AppWindow, folder: string): Promise<void> {
  await app.answerShell("pick_folder", folder);
  await app.page.getByRole("button", { name: "Ajouter un dossier" }).click();
}

export async function importExams(app: AppWindow, lastName: string) {
  await app.goTo("Topographies");
  await app.page.getByRole("list", { name: "Patients" }).getByRole("button", { name: lastName }).click();
  await expect(app.page.getByText("OD et OG", { exact: true })).toBeVisible();
  await pressExactly(app.page, "Importer");
}

export const chooseFamily = (page: Page, name: string) =>
  page.getByRole("dialog").getByRole("radio", { name, exact: true }).first().click();

/** What the platform holds of the wearer with this first name, and of their newest file. */
export async function onPlatform(sandbox: Sandbox, firstName: string) {
  const state = await sandbox.state();
  const wearer = Object.values(state.wearers).find((one) => one.firstName === firstName);
  const files = (wearer?.files ?? []) as string[];
  const ofEyes = (collection: string, prefix: string) =>
    ["right", "left"].map((side) => state[collection][`${prefix}-${files.at(-1)}-${side}`]);
  return {
    wearer,
    files,
    eyes: ofEyes("eyes", "eye").map((eye) => eye?.values),
    lenses: ofEyes("lenses", "lens").map((lens) => lens?.values),
    topographies: ofEyes("topographies", "topo").filter(Boolean),
    notes: Object.values(state.notes).filter(({ file }) => file === files.at(-1)),
  };
}
