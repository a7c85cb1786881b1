import type { Page } from "@playwright/test";
import { expect, test } from "./support/fixtures";
import { openNotes, writeNote } from "./support/notes";
import { ORTHO_K_CHILD } from "./support/practice";
import { signInAndOpen } from "./support/wearer";

async function openCard(page: Page) {
  await page.getByTitle("Fiche du porteur").click();
  return page.getByRole("dialog", { name: "Fiche porteur" });
}

test("the card keeps what was typed just before closing it, or the window", async ({ app }) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  let card = await openCard(app.page);
  await card.getByLabel("Téléphone").fill("06 11 22 33 44");
  await card.getByLabel("Sph OG").fill("-2,25");
  await app.page.keyboard.press("Escape");
  await expect(card).toBeHidden();

  card = await openCard(app.page);
  await expect(card.getByLabel("Sph OG")).toHaveValue("−2,25");
  await app.screenshot("card");
  await card.getByLabel("Axe OD").fill("400");
  await expect(card.getByText("Entre 0 et 180")).toBeVisible();
  await card.getByLabel("Email").fill("lea.martin@orange");
  await card.getByLabel("Email").blur();
  await expect(card.getByText("Pas une adresse e-mail (nom@domaine.fr)")).toBeVisible();
  const notes = card.getByLabel("Notes");
  await notes.fill("é".repeat(10_001));
  await notes.blur();
  await expect(card.getByText(/^10\s001 caractères : 10\s000 au plus$/)).toBeVisible();
  await app.screenshot("card-refused", undefined, notes);
  await notes.fill("");
  await card.getByRole("tab", { name: "Produits" }).click();
  await card.getByRole("radio", { name: "Hyalvane" }).click();
  await app.close();

  await signInAndOpen(app, ORTHO_K_CHILD);
  card = await openCard(app.page);
  await expect(card.getByLabel("Téléphone")).toHaveValue("06 11 22 33 44");
  await card.getByRole("tab", { name: "Produits" }).click();
  await expect(card.getByRole("radio", { name: "Hyalvane" })).toBeChecked();
  await app.screenshot("card-products");
  await card.getByRole("tab", { name: "Historique" }).click();
  await expect(card.getByText("Actuel")).toBeVisible();
  await app.screenshot("card-history");
  await card.getByTitle("Ouvrir ce dossier").last().click();
  await expect(card).toBeHidden();
});

test("a note changed after its deletion on the platform keeps the text typed, to add again", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const drawer = await openNotes(app.page);
  await writeNote(drawer, "Revoir en mars");
  const note = drawer.getByRole("article").filter({ hasText: "Revoir en mars" });
  await expect(note).not.toContainText("En attente d'envoi");
  const { notes } = await sandbox.state();
  const [id] = Object.entries(notes).find(([, { content }]) => content === "Revoir en mars") ?? [];
  await sandbox.patchState({ notes: { [String(id)]: null } });

  await note.getByRole("button", { name: "Modifier" }).click();
  await drawer.getByLabel("Texte de la note").fill("Revoir en avril");
  await drawer.getByRole("button", { name: "Enregistrer" }).click();
  await expect(app.toasts).toContainText("Cette note n'existe plus");
  await expect(drawer.getByLabel("Nouvelle note")).toHaveValue("Revoir en avril");
});

test("a note written offline waits, goes out with the network, then is changed and deleted", async ({
  app,
  sandbox,
}) => {
  const onPlatform = async () => Object.values((await sandbox.state()).notes).map(({ content }) => content);
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  const drawer = await openNotes(page);
  await expect(drawer.getByRole("article").first()).toBeVisible();
  await drawer.getByLabel("Nouvelle note").fill("é".repeat(4001));
  await expect(drawer.getByRole("alert")).toHaveText(
    /^Note trop longue \(4\s001 caractères : 4\s000 au plus\)$/,
  );
  await expect(drawer.getByRole("button", { name: "Ajouter" })).toBeDisabled();
  await app.screenshot("notes-too-long");

  await sandbox.setOffline(true);
  await writeNote(drawer, "Revoir en mars");
  const note = drawer.getByRole("article").filter({ hasText: "Revoir en" });
  await expect(app.toasts).toContainText("Orvane injoignable", { timeout: 15_000 });
  await expect(note).toContainText("En attente d'envoi");
  await app.screenshot("notes");

  await sandbox.setOffline(false);
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  await expect(note).not.toContainText("En attente d'envoi");
  expect(await onPlatform()).toContain("Revoir en mars");

  await note.getByRole("button", { name: "Modifier" }).click();
  await drawer.getByLabel("Texte de la note").fill("Revoir en avril");
  await drawer.getByRole("button", { name: "Enregistrer" }).click();
  await expect.poll(onPlatform).toContain("Revoir en avril");

  await note.getByRole("button", { name: "Supprimer" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Supprimer" }).click();
  await expect(note).toBeHidden();
  expect(await onPlatform()).not.toContain("Revoir en avril");

  await drawer.getByRole("separator").hover();
  const edge = (await drawer.boundingBox())?.x ?? 0;
  await page.mouse.down();
  await page.mouse.move(edge - 150, 300);
  await page.mouse.up();
  await expect(drawer).toHaveCSS("width", "550px");
});
