import { readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "./support/fixtures";
import { writeLegacySettings } from "./support/legacy-credentials";
import { OPTICIAN, OTHER_OPTICIAN, signIn, signInByForm } from "./support/practice";

const wearers = (page: Page) => page.getByRole("button").filter({ has: page.locator(".last") });

function filesHolding(folder: string, text: string): string[] {
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && readFileSync(join(entry.parentPath, entry.name)).includes(text))
    .map((entry) => entry.name);
}

test("a remembered password lives in the keyring alone, and the list comes back before the download ends", async ({
  app,
  sandbox,
  keyring,
}) => {
  const user = { ...OPTICIAN, password: "lentille-7,80 é" };
  await sandbox.patchState({ users: { u1: { password: user.password } } });
  let page = await app.start();

  await signInByForm(page, { ...user, password: "autre" });
  await expect(page.getByRole("alert")).toHaveText("Identifiants incorrects");
  await app.screenshot("sign-in");
  await page.getByLabel("Se souvenir de moi").check();
  await signInByForm(page, user);
  await expect(wearers(page)).toHaveCount(25);
  await app.screenshot("wearers");

  await app.close();
  expect(keyring.entriesOf(user.username)).toContain(`secret = ${user.password}`);
  expect(filesHolding(app.dataDir, user.password)).toEqual([]);

  await sandbox.inject({ method: "GET", path: "/wearers", hold: true });
  page = await app.start();
  await expect(wearers(page)).toHaveCount(25);
  await expect(page.getByRole("button", { name: "Synchronisation…" })).toBeDisabled();

  await page.keyboard.press("Control+k");
  await page.keyboard.type("lefevre");
  await expect(wearers(page)).toHaveText([/Lefèvre François/]);

  // The first user's download ends only after the second has signed in.
  await app.goTo("Compte");
  await app.screenshot("account");
  // A journal that cannot be shown is named by its folder, for the fitter to send it by hand.
  rmSync(join(app.dataDir, "journal.log"));
  await page.getByRole("button", { name: "Afficher le journal" }).click();
  await expect(app.toasts).toContainText(
    `Journal non ouvertImpossible d'ouvrir le dossier du journal : ${app.dataDir}`,
  );
  await page.getByRole("button", { name: "Déconnexion" }).click();
  await page.getByRole("button", { name: "Se déconnecter" }).click();
  await signInByForm(page, OTHER_OPTICIAN);
  await expect(wearers(page)).toHaveCount(3);
  await sandbox.release();
  await page.getByRole("button", { name: "Synchroniser" }).click();
  await expect(app.toasts).toContainText("3 porteurs synchronisésTout était déjà à jour.");
  expect(keyring.entriesOf(user.username)).toBe("");
});

test("without a credential store the sign-in holds, the fitter is told that it is not remembered, and the journal says why", async ({
  app,
}) => {
  const page = await app.start();
  await page.getByLabel("Se souvenir de moi").check();
  await signInByForm(page, OPTICIAN);
  await expect(wearers(page)).toHaveCount(25);
  await expect(app.toasts).toContainText(
    "Connexion non mémoriséeLe mot de passe n'a pas pu être gardé sur ce poste : il sera demandé au prochain démarrage.",
  );
  await app.screenshot("sign-in-not-remembered");
  expect(app.journal()).toMatch(
    / WARN orvane_veltra_lib::commands::auth: Identifiants non enregistres error="Erreur (stockage )?keychain: .+"/,
  );
  expect(filesHolding(app.dataDir, `"saved_username": "`)).toEqual([]);

  // The next start asks again, from the sign-in screen.
  await app.close();
  const again = await app.start();
  await expect(again.getByLabel("Se souvenir de moi")).toBeVisible();
});

test("the list searches and sorts offline, and keeps its order and view", async ({ app, sandbox }) => {
  await signIn(app);
  await sandbox.setOffline(true);
  const { page } = app;
  await page.getByRole("button", { name: "Synchroniser" }).click();
  await expect(app.toasts).toContainText("Synchronisation impossible");

  await page.getByRole("tab", { name: "Liste" }).click();
  await page.getByRole("radio", { name: "Trier par nom : de a à z" }).click();
  const names = page.locator(".last");
  await expect(names.first()).toHaveText(/^[AB]/);
  const alphabetical = await names.allTextContents();
  await page.getByRole("radio", { name: "Trier par nom : de a à z" }).click();
  await page.reload();
  await expect(names).toHaveText(alphabetical.reverse());
  await expect(page.getByText("Lentille portée OD")).toBeVisible();
  await expect(page.getByText("Non renseignée", { exact: true }).first()).toBeVisible();
  await app.screenshot("wearer-rows");

  await page.getByPlaceholder("Nom ou prénom d'un porteur").fill("Inconnu Jean");
  await expect(page.getByText("Aucun porteur trouvé")).toBeVisible();
});

test("a password that an earlier version kept in the settings moves to the keyring at start", async ({
  app,
  keyring,
}) => {
  const masked = writeLegacySettings(app, OPTICIAN);
  const page = await app.start();
  await expect(wearers(page)).toHaveCount(25);
  expect(keyring.entriesOf(OPTICIAN.username)).toContain(`secret = ${OPTICIAN.password}`);
  expect(filesHolding(app.dataDir, masked)).toEqual([]);
  expect(app.journal()).toContain("Credentials migres vers le keychain OS");
});
