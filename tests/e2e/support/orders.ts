import { expect, type Locator, type Page } from "@playwright/test";

/** The order window of the open file. */
export const orderSheet = (page: Page): Locator =>
  page.getByRole("dialog", { name: "Commander les lentilles" });

/** The order window held back: the reason shown, and each of `actions` disabled with it as its title. */
export async function expectOrderHeld(
  sheet: Locator,
  reason: string | RegExp,
  actions: readonly string[] = ["Enregistrer la commande", "Copier"],
): Promise<void> {
  await expect(sheet.getByRole("alert")).toHaveText(reason);
  for (const name of actions) {
    await expect(sheet.getByRole("button", { name })).toBeDisabled();
    await expect(sheet.getByRole("button", { name })).toHaveAttribute("title", reason);
  }
}
