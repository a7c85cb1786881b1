import { expect, type Page } from "@playwright/test";
import type { AppWindow } from "./app-window";
import { signIn } from "./practice";

interface Named {
  lastName: string;
  firstName: string;
}

/** Resolves once this wearer's page shows a file, or says why it shows none. */
export async function wearerShown(page: Page, { lastName, firstName }: Named): Promise<void> {
  await expect(page.getByRole("heading", { level: 1 })).toHaveText(`${lastName} ${firstName}`);
  await expect(page.getByText(/\d+ dossiers? Orvane/)).toBeVisible();
  await expect(page.getByRole("status", { name: "Chargement du dossier" })).toBeHidden();
}

/** Opens a wearer from the list, which must be on screen. */
export async function openWearer(page: Page, wearer: Named): Promise<void> {
  await page.getByRole("button", { name: `${wearer.lastName} ${wearer.firstName}` }).click();
  await wearerShown(page, wearer);
}

export async function signInAndOpen(app: AppWindow, wearer: Named): Promise<void> {
  await signIn(app);
  await openWearer(app.page, wearer);
}

export const timeLine = (page: Page) => page.getByRole("region", { name: "Frise des consultations" });

/** The title of the open consultation: its label, then its date. */
export const consultationTitle = (page: Page) =>
  page.getByRole("main").getByRole("heading", { level: 2 }).first();

/** Chooses an item of "Nouveau", "Outils" or "Envoyer" by the beginning of its label. */
export async function chooseInMenu(page: Page, menu: string, item: string): Promise<void> {
  await page.getByRole("button", { name: menu, exact: true }).first().click();
  await page.getByRole("menuitem", { name: new RegExp(`^${item}`) }).click();
}

/** Answers the dialog of a family's first control: the lenses have been worn for a week. */
export async function confirmFirstControl(page: Page): Promise<void> {
  await page.getByRole("radio", { name: "Il y a 7 jours" }).click();
  await page.getByRole("button", { name: "Créer le contrôle" }).click();
}
