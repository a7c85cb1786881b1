import type { Locator, Page } from "@playwright/test";
import { chooseInMenu } from "./wearer";

/** Opens the sharing dialog on the open file, and types the question. */
export async function composeShare(page: Page, question: string): Promise<Locator> {
  await chooseInMenu(page, "Envoyer", "À l'assistance technique");
  const dialog = page.getByRole("dialog", { name: "Partager avec l'assistance technique" });
  await dialog.getByLabel("Votre question").fill(question);
  return dialog;
}
