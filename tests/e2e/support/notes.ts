import type { Locator, Page } from "@playwright/test";

export async function openNotes(page: Page): Promise<Locator> {
  await page.getByTitle("Notes du porteur").first().click();
  return page.getByRole("dialog", { name: "Notes du porteur" });
}

export async function writeNote(drawer: Locator, text: string): Promise<void> {
  await drawer.getByLabel("Nouvelle note").fill(text);
  await drawer.getByRole("button", { name: "Ajouter" }).click();
}
