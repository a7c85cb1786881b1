import type { Page } from "@playwright/test";
import type { AppWindow } from "./app-window";
import type { Sandbox } from "./sandbox";

// The made-up people of the sandbox. tools/sandbox/practice.h says what each one has.

export interface User {
  username: string;
  password: string;
}

export const OPTICIAN: User = { username: "camille@optique-du-parc.example", password: "sandbox" };
export const OTHER_OPTICIAN: User = {
  username: "etienne@lunetterie-des-halles.example",
  password: "sandbox",
};
export const STAFF: User = { username: "ines@tavrelis.example", password: "sandbox" };

/** Each eye has its own colour, the same on the workstation and on the phone. */
export const EYE_COLOURS = { OD: "rgb(132, 11, 85)", OG: "rgb(65, 116, 141)" };

export const ORTHO_K_CHILD = { id: "w1", fileId: "f1", firstName: "Léa", lastName: "Béranger" };
export const RIGID_WEARER = { id: "w2", fileId: "f2", firstName: "François", lastName: "Lefèvre" };
/**
 * Gives the rigid wearer's right NERIO Vantor, in each of the wearer's files, a base curve of 9.20 mm: the model
 * is made from 6.90 to 8.90 mm.
 */
export async function withUnmadeBaseCurve(sandbox: Sandbox): Promise<void> {
  const parameters = [
    { name: "lens:param:baseCurve", value: 9.2 },
    { name: "lens:param:sphere", value: -5.25 },
    { name: "lens:param:totalDiameter", value: 9.6 },
  ];
  const lenses = ["f2", "f2-1"].map((file) => [`lens-${file}-right`, { values: { parameters } }]);
  await sandbox.patchState({ lenses: Object.fromEntries(lenses) });
}
export const SOFT_WEARER = { id: "w3", fileId: "f3", firstName: "Chloé", lastName: "Noël" };
export const UNFITTED_WEARER = { id: "w4", fileId: "f4", firstName: "Jérôme", lastName: "Maître" };
export const WEARER_WITHOUT_FILE = { id: "w5", firstName: "Zoé", lastName: "D'Haÿ" };

/**
 * Signs in without the form and fills the cache with the user's wearers, then reloads the page so that it
 * starts on that session. Starts the window first when it is not running.
 */
export async function signIn(app: AppWindow, user = OPTICIAN): Promise<void> {
  if (!app.process?.running) await app.start();
  const reply = await app.call<{ success: boolean; error?: string }>("orvane_login", { ...user });
  if (!reply.success) throw new Error(reply.error);
  await app.call("sync_wearers");
  await app.page.reload();
  await app.page.locator("#root > *").first().waitFor({ state: "attached" });
}

/** Fills the sign-in form, which must be on screen, and sends it. */
export async function signInByForm(page: Page, { username, password }: User): Promise<void> {
  await page.getByLabel("Email").fill(username);
  await page.getByLabel("Mot de passe").fill(password);
  await page.getByRole("button", { name: "Se connecter" }).click();
}
